#pragma once
// Runs of quiet frames, found as the frames stream past in order: every maximal run of at least
// a given length. Loud stretches cost two frame tests per block; only quiet blocks are scanned
// whole. Keeps no state beyond the run it is in; one finder per scan, on one thread.
#include <cstdint>
#include <vector>

#include "points/QuietFrames.h"

// Frames [firstFrame, firstFrame + frames).
struct FrameRun {
    uint64_t firstFrame = 0;
    uint64_t frames = 0;
    uint64_t End() const { return firstFrame + frames; }
    bool operator==(const FrameRun&) const = default;
};

class QuietRunFinder {
public:
    // Runs of at least `minFrames` frames (a run has at least one), counted from `firstFrame`.
    QuietRunFinder(const QuietTest& test, uint64_t minFrames, uint64_t firstFrame = 0);

    // The next `count` frames in order (count × channels × containerBytes bytes).
    void Feed(const uint8_t* frames, uint64_t count);
    // The frames fed so far end a run here; returns every run found, in order.
    std::vector<FrameRun> Finish();

    // Frames in the quiet run that the frames fed so far end with.
    uint64_t OpenRun() const { return open_; }
    uint64_t NextFrame() const { return next_; }

private:
    void FeedBlock(const uint8_t* frames, uint64_t count);
    void Close();

    QuietTest test_;
    uint64_t minFrames_;
    uint64_t blockFrames_;
    uint64_t frameBytes_;
    uint64_t next_;       // the frame after the last one fed
    uint64_t open_ = 0;   // quiet frames just before next_
    std::vector<FrameRun> runs_;
};
