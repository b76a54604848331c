#pragma once
// The cue points ("cue " chunk) of an output: which of an input's points it keeps, where they
// land, and under which ids.
#include <array>
#include <cstdint>
#include <vector>

#include "meta/Chunk.h"

// One point that an output keeps: its 24-byte record already rewritten for the output.
struct CarriedPoint {
    uint32_t inputId = 0;
    uint32_t outputId = 0;
    uint64_t outputFrame = 0;
    std::array<uint8_t, 24> record{};
};

// What became of one input's cue points.
struct CarriedCue {
    bool readable = false;   // false: the body is shorter than its count says; nothing carried
    uint32_t total = 0;      // points in the input
    std::vector<CarriedPoint> kept;  // in the input's order
    std::vector<uint32_t> dropped;   // input ids, ascending, of points that no kept point shares
    std::vector<uint8_t> tail;       // bytes after the records, kept as they are
    // Indexes in `kept` ordered by input id (and by place for one id), so that a lookup per
    // label keeps the fix-ups n log n in the points.
    std::vector<uint32_t> byInputId;

    // The first kept point of `inputId`, or null.
    const CarriedPoint* Find(uint32_t inputId) const;
    // Whether a point of `inputId` left and none of that id stayed.
    bool Dropped(uint32_t inputId) const;
};

// Keeps the points whose frame (dwSampleOffset) the window holds and whose output frame fits
// in 32 bits, and moves them: dwSampleOffset to the output frame, and dwPosition too where it
// counted frames of the data chunk (fccChunk "data", dwChunkStart 0, dwBlockStart 0 and
// dwPosition equal to dwSampleOffset). Other fields stay; ids stay as they were.
CarriedCue CarryCue(const Chunk& cue, const FrameWindow& window);

// Gives the kept points of a join's second file ids that `taken` (ascending, no repeats) and
// the other kept points do not use: every point whose id is free keeps it, and the others, in
// order, take the lowest ids still free from 1.
void RenumberAgainst(CarriedCue& second, const std::vector<uint32_t>& taken);

// The ids of the kept points, ascending, without repeats.
std::vector<uint32_t> OutputIds(const CarriedCue& cue);

// A cue body of `points` then `more` in order, followed by `tail`.
std::vector<uint8_t> CueBody(const std::vector<CarriedPoint>& points,
                             const std::vector<CarriedPoint>& more,
                             const std::vector<uint8_t>& tail);
