#pragma once
// The fast peak scans: frames taken as rows of vector lanes, each lane always holding samples
// of one channel, so that a scan is plain vector min and max; the lanes of each channel are
// folded together after. Pure functions; safe on any thread.
#include <cstdint>

#include "wave/SampleFormat.h"

// What SpanPeaks gives for the first `channels` channels of `count` frames from `frames`,
// where a row scan serves the container, the channel count (a divisor of a row's lanes: 1, 2,
// 3, 4, 6 and 8 for every container) and this processor. False, writing nothing, where none
// does or the frames are too few to fill a row; the caller then scans them another way.
// Reads only inside the frames.
bool RowPeaks(const uint8_t* frames, uint32_t count, const SampleFormat& format,
              uint32_t channels, int16_t* mins, int16_t* maxs);
