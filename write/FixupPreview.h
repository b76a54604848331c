#pragma once
// What the metadata fix-ups (meta/MetaFixups.h) would rewrite in a divide or a join, worked out
// from the files' chunks before anything is written, so that the window can say it. Reads the
// files named and writes nothing. Any thread.
#include <cstdint>
#include <vector>

// The kinds of metadata a fix-up rewrites, each true when some output's would change.
struct FixupPreview {
    bool timecode = false;     // bext TimeReference
    bool sampleCount = false;  // fact
    bool checksum = false;     // "MD5 " of the samples
    bool markers = false;      // cue points and their adtl labels and regions
    bool loops = false;        // smpl loops

    bool Any() const { return timecode || sampleCount || checksum || markers || loops; }
};

// A divide of `path` into the frames before `divideFrame` and those from it to the end.
// Nothing when the file or its chunks cannot be read (the writer then says why).
FixupPreview PreviewDivide(const char* path, uint64_t divideFrame);
// A split of `path` at `cuts` (in order, inside the file) into every part between them.
FixupPreview PreviewSplit(const char* path, const std::vector<uint64_t>& cuts);
// A join of `secondPath` onto `firstPath`.
FixupPreview PreviewJoin(const char* firstPath, const char* secondPath);
