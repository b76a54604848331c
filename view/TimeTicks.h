#pragma once
// The time ticks along the view: how far apart the labelled ticks lie for a zoom, and at which
// frames. Pure arithmetic; any thread.
#include <cstdint>
#include <vector>

// The step between two labelled ticks in milliseconds: the shortest of 1, 2, 5, 10, 20, 50 ms
// … 1, 2, 5, 10, 15, 30 s, 1, 2, 5, 10, 15, 30 min, 1 h whose ticks stand at least
// `minimumPixels` columns apart at `zoom` pixels a second, whatever frames they fall on.
uint32_t TickStepMilliseconds(uint32_t zoom, int minimumPixels);

// The frames of the ticks `stepMs` apart in the file's time (0:00 is frame 0) that lie in the
// frames [firstFrame, endFrame) at `rate`, in order: each the frame at or before its time.
std::vector<uint64_t> TickFrames(uint32_t rate, uint32_t stepMs, uint64_t firstFrame,
                                 uint64_t endFrame);
