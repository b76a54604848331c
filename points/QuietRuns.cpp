#include "points/QuietRuns.h"

#include <algorithm>

namespace {

// Blocks are at most one frame longer than the shortest run wanted, so that no run that counts
// fits between the first and the last loud frame of a block: a loud block only ends a run and
// starts the next. Long enough that a quiet block's scan is one vector loop.
constexpr uint64_t kMaxBlockFrames = 4096;

}  // namespace

QuietRunFinder::QuietRunFinder(const QuietTest& test, uint64_t minFrames, uint64_t firstFrame)
    : test_(test),
      minFrames_(std::max<uint64_t>(minFrames, 1)),
      blockFrames_(std::min(kMaxBlockFrames, minFrames_ + 1)),
      frameBytes_(uint64_t{test.channels} * test.containerBytes),
      next_(firstFrame) {}

void QuietRunFinder::Feed(const uint8_t* frames, uint64_t count) {
    for (uint64_t at = 0; at < count; at += blockFrames_)
        FeedBlock(frames + at * frameBytes_, std::min(blockFrames_, count - at));
}

void QuietRunFinder::FeedBlock(const uint8_t* frames, uint64_t count) {
    // Loud music is loud at both ends of nearly every block: two frame tests decide it.
    const auto loud = [&](uint64_t i) { return FrameIsLoud(frames + i * frameBytes_, test_); };
    uint64_t first = 0;
    const uint64_t probe = std::min<uint64_t>(count, 4);
    while (first < probe && !loud(first)) ++first;
    if (first == probe) {
        if (!AnySampleLoud(frames, count * test_.channels, test_)) {
            open_ += count;
            next_ += count;
            return;
        }
        while (!loud(first)) ++first;
    }
    uint64_t last = count - 1;
    while (last > first && !loud(last)) --last;
    open_ += first;
    next_ += first;
    Close();
    open_ = count - 1 - last;
    next_ += count - first;
}

void QuietRunFinder::Close() {
    if (open_ >= minFrames_) runs_.push_back({next_ - open_, open_});
    open_ = 0;
}

std::vector<FrameRun> QuietRunFinder::Finish() {
    Close();
    return std::move(runs_);
}
