#pragma once
// Metadata that stays true in every output of a split or a join: the chunks that say where
// things are in the samples, or hold a checksum of them, rewritten for the output. Pure: takes
// and returns chunk bodies; the writers read the chunks, apply this, and write the result.
// Keeps no state; safe on any thread.
//
// Rewritten: bext (TimeReference), fact (sample count), cue and LIST/adtl (points, labels,
// regions), smpl (loops), iXML (its timestamp, at the rate the fmt chunk gives). Filled by the
// writer while it copies: "MD5 " (PutDataDigest). Reported only: XMP timecodes, iXML timecodes
// other than a readable timestamp, bext loudness. Every other chunk, including fmt, ds64
// and the data chunk (given with an empty body), comes back byte for byte, in its place.
#include <cstdint>
#include <string>
#include <vector>

#include "meta/Chunk.h"

// One part of a split: the source frames [firstFrame, endFrame).
struct SplitPart {
    uint64_t firstFrame = 0;
    uint64_t endFrame = 0;  // exclusive
    bool rf64 = false;      // the output is RF64/BW64
};

// A join: the first file's frames, then the second's.
struct JoinFrames {
    uint64_t firstFrames = 0;
    uint64_t secondFrames = 0;
    bool rf64 = false;
    std::string secondName = "the second file";  // how the report names the file added
};

struct FixedChunks {
    std::vector<Chunk> chunks;      // the output's chunks, in the input's order
    FixupReport report;             // each fix-up and note, in chunk order, markers last
    std::vector<size_t> md5Chunks;  // indexes in `chunks` of "MD5 " chunks to fill with the
                                    // digest of the output's data bytes (PutDataDigest)
};

// The chunks of one part of a split, from the source's chunks in file order; firstFrame ≤
// endFrame ≤ the source's frames, as the writer has already checked.
FixedChunks FixSplitPart(const std::vector<Chunk>& source, const SplitPart& part);

// The chunks of a join's output: the first file's, with the second's cue points and their adtl
// entries added after the first's.
FixedChunks FixJoin(const std::vector<Chunk>& first, const std::vector<Chunk>& second,
                    const JoinFrames& frames);
