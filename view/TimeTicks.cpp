#include "view/TimeTicks.h"

#include <iterator>

namespace {

constexpr uint32_t kSteps[] = {1,     2,      5,      10,     20,     50,      100,     200,
                               500,   1000,   2000,   5000,   10000,  15000,   30000,   60000,
                               120000, 300000, 600000, 900000, 1800000, 3600000};

uint64_t FrameAt(uint64_t ms, uint32_t rate) { return ms * rate / 1000; }

}  // namespace

uint32_t TickStepMilliseconds(uint32_t zoom, int minimumPixels) {
    // Two frames rounded down can bring two ticks up to two columns closer than their times.
    const uint64_t needed = uint64_t(minimumPixels > 0 ? minimumPixels : 0) + 2;
    for (uint32_t step : kSteps)
        if (uint64_t(step) * zoom >= needed * 1000)
            return step;
    return kSteps[std::size(kSteps) - 1];
}

std::vector<uint64_t> TickFrames(uint32_t rate, uint32_t stepMs, uint64_t firstFrame,
                                 uint64_t endFrame) {
    std::vector<uint64_t> frames;
    if (rate == 0 || stepMs == 0)
        return frames;
    // The first time whose frame is not before firstFrame, on the step.
    const uint64_t firstMs = (firstFrame * 1000 + rate - 1) / rate;
    for (uint64_t ms = (firstMs + stepMs - 1) / stepMs * stepMs; FrameAt(ms, rate) < endFrame;
         ms += stepMs)
        frames.push_back(FrameAt(ms, rate));
    return frames;
}
