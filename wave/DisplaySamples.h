#pragma once
// Samples as the view draws them: every format on the 16-bit scale, so that a lane's full
// height is the format's full scale. 8- and 16-bit samples keep the values the view has always
// drawn ((u − 128) × 256 and the sample itself); wider integers keep their top 16 bits (the
// container's full scale, 2^(container bits − 1), maps to 32768 whatever the valid bits);
// float v maps to ⌊v × 32768⌋ with v held to ±1.0, and NaN and infinities to 0.
// Pure functions; safe on any thread.
#include <cstdint>

#include "wave/SampleFormat.h"

// The display value of the one sample at `sample` (containerBytes of it, as stored).
int16_t DisplaySample(const uint8_t* sample, const SampleFormat& format);

// The smallest and largest display value of each channel over `frameCount` frames from
// `frames` (frameCount × blockAlign bytes): mins[c] and maxs[c] for c < channels. The maxima
// are never below −32767, so no maximum is ever the view's end marker (−32768); at any view
// height below 131,068 pixels −32767 and −32768 fall on the same row, so the picture is the
// same. With no frames every entry is 0. One pass over the frames.
void SpanPeaks(const uint8_t* frames, uint32_t frameCount, const SampleFormat& format,
               int16_t* mins, int16_t* maxs);
