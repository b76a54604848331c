#pragma once
// How the peak scans read each sample container, and their plain loops: the frame-by-frame
// scan and the channel-by-channel one that every faster scan must agree with. For
// wave/DisplaySamples.cpp and wave/PeakRows.cpp only. Pure functions; safe on any thread.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

// Samples are read with plain loads: wave files are little-endian, and so is every machine the
// program is built for.
static_assert(std::endian::native == std::endian::little);

constexpr int16_t kLowestMaximum = -32767;  // one above the view's end marker

// One decoder per container: Read gives the value that min and max are taken of (cheap, and
// ordered as the display values are), Display turns it into the display value. kFrameWise
// says whether a scan of all channels frame by frame is the faster one: it is where the
// compiler can vectorise the loads, not for 3-byte samples.
struct Unsigned8 {
    using Value = uint8_t;  // the byte itself: ordered as (u − 128) × 256 is
    static constexpr uint32_t kBytes = 1;
    static constexpr bool kFrameWise = true;
    static Value Read(const uint8_t* p) { return p[0]; }
    static int16_t Display(Value v) { return int16_t((v - 128) * 256); }
};

// Signed integers of 2 or 3 bytes: their top two bytes.
template <uint32_t Bytes>
struct SignedTop16 {
    using Value = int16_t;
    static constexpr uint32_t kBytes = Bytes;
    static constexpr bool kFrameWise = Bytes == 2;
    static Value Read(const uint8_t* p) {
        int16_t v;
        std::memcpy(&v, p + Bytes - 2, 2);
        return v;
    }
    static int16_t Display(Value v) { return v; }
};

// 32-bit integers compared whole (contiguous loads), shown by their top two bytes.
struct Signed32 {
    using Value = int32_t;
    static constexpr uint32_t kBytes = 4;
    static constexpr bool kFrameWise = true;
    static Value Read(const uint8_t* p) {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    static int16_t Display(Value v) { return int16_t(v >> 16); }
};

template <typename Real>
struct FloatSamples {
    using Value = Real;
    static constexpr uint32_t kBytes = sizeof(Real);
    static constexpr bool kFrameWise = true;
    static Value Read(const uint8_t* p) {
        Real v;
        std::memcpy(&v, p, sizeof v);
        return std::isfinite(v) ? v : Real(0);
    }
    static int16_t Display(Value v) {
        if (v >= Real(1)) return 32767;
        if (v <= Real(-1)) return -32768;
        return int16_t(std::floor(double(v) * 32768.0));
    }
};

// Min and max of each of the first Channels channels, frame by frame. Always inlined, so that
// a caller built for a wider instruction set gets this loop built for it too.
template <typename Decoder, uint32_t Channels>
[[gnu::always_inline]] inline void ScanFrames(const uint8_t* frames, uint32_t count,
                                              int16_t* mins, int16_t* maxs) {
    using Value = typename Decoder::Value;
    constexpr uint32_t step = Decoder::kBytes;
    constexpr uint32_t frameBytes = Channels * step;
    Value lo[Channels], hi[Channels];
    for (uint32_t c = 0; c < Channels; ++c) lo[c] = hi[c] = Decoder::Read(frames + c * step);
    for (uint32_t i = 1; i < count; ++i) {
        const uint8_t* frame = frames + size_t{i} * frameBytes;
        for (uint32_t c = 0; c < Channels; ++c) {
            const Value v = Decoder::Read(frame + c * step);
            lo[c] = std::min(lo[c], v);
            hi[c] = std::max(hi[c], v);
        }
    }
    for (uint32_t c = 0; c < Channels; ++c) {
        mins[c] = Decoder::Display(lo[c]);
        maxs[c] = std::max(Decoder::Display(hi[c]), kLowestMaximum);
    }
}

// Min and max of one channel whose samples lie `frameBytes` apart.
template <typename Decoder>
void ScanChannel(const uint8_t* first, uint32_t count, uint32_t frameBytes, int16_t* min,
                 int16_t* max) {
    using Value = typename Decoder::Value;
    Value lo = Decoder::Read(first), hi = lo;
    for (uint32_t i = 1; i < count; ++i) {
        const Value v = Decoder::Read(first + size_t{i} * frameBytes);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    *min = Decoder::Display(lo);
    *max = std::max(Decoder::Display(hi), kLowestMaximum);
}
