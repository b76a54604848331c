#pragma once
// What the metadata fix-ups did and found, as records: one for each value rewritten or thing
// noticed in a chunk of an output. Data only; the front ends put them into words
// (cli/FixupText.h), and a join merges the records of its steps (write/MetaPlan.h).
#include <cstdint>
#include <string>
#include <vector>

enum class FixupNote {
    Changed,           // `field` rewritten from `before` to `after`
    Renumbered,        // cue point `before` of `file` is point `after` in the output
    Clipped,           // the region of `field` (a cue point) shortened from `before` to `after` frames
    Unreadable,        // the chunk, of `bytes` bytes, cannot be read for `field`: kept as it was
    LeftOut,           // the chunk of `file` cannot be read: what it held is left out
    Kept,              // `after` of `before` `field` kept; for cue points, `added` from `file` too
    Stale,             // `field` (its value `before`, if any) kept, though it no longer matches the
                       // part, which starts `shiftFrames` later (0: not told)
    NoLongerMeasured,  // the loudness fields named in `field` kept, though no longer measured
};

struct FixupRecord {
    FixupNote note = FixupNote::Changed;
    std::string chunk{};  // the kind of chunk: "bext", "fact", "MD5", "cue", "adtl", "ltxt", "smpl",
                          // "iXML", "XMP"
    std::string field{};  // what in it: "TimeReference", "samples", "timestamp", "points", …
    std::string before{}, after{};
    std::string file{};        // in a join: the input it concerns, when not the first
    uint64_t bytes = 0;        // Unreadable: the chunk body's size
    uint64_t shiftFrames = 0;  // Stale
    uint64_t added = 0;        // Kept cue points: how many came from `file`
    bool operator==(const FixupRecord&) const = default;
};

using FixupReport = std::vector<FixupRecord>;
