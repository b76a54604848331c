#pragma once
// Which frames are quiet: a frame is quiet when every channel's sample magnitude is at or below
// a threshold given in dBFS. Full scale is 2^(container bits − 1) for integer samples (8-bit
// samples count from 128), whatever the valid bits, and 1.0 for float; NaN is never quiet.
// Pure functions of the bytes given; safe on any thread.
#include <cstdint>

#include "wave/SampleFormat.h"

// The threshold of one format, ready for the scan.
struct QuietTest {
    SampleEncoding encoding = SampleEncoding::SignedInt;
    uint16_t containerBytes = 2;
    uint16_t channels = 1;
    bool everything = false;     // the threshold reaches full scale: every frame is quiet
    int64_t integerLimit = 0;    // integer samples: quiet when |s| <= integerLimit
    double floatLimit = 0;       // float samples: quiet when |v| <= floatLimit (in the
                                 // sample's own precision for 32-bit float)
};

// The test for `format` (as DescribeSampleFormat gives it) at `decibels` dBFS: amplitude =
// full scale × 10^(decibels / 20).
QuietTest QuietTestFor(const SampleFormat& format, double decibels);

// Whether the one frame at `frame` (channels × containerBytes bytes) is loud.
bool FrameIsLoud(const uint8_t* frame, const QuietTest& test);

// Whether any of the `samples` samples from `bytes` is loud (a frame of them then is). One
// pass, vectorised where the processor can.
bool AnySampleLoud(const uint8_t* bytes, uint64_t samples, const QuietTest& test);
