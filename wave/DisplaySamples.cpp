#include "wave/DisplaySamples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

// Samples are read with plain loads: wave files are little-endian, and so is every machine the
// program is built for.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int16_t kLowestMaximum = -32767;  // one above the view's end marker

// One decoder per container: Read gives the value that min and max are taken of (cheap, and
// ordered as the display values are), Display turns it into the display value.
struct Unsigned8 {
    using Value = int16_t;
    static constexpr uint32_t kBytes = 1;
    static Value Read(const uint8_t* p) { return int16_t((p[0] - 128) * 256); }
    static int16_t Display(Value v) { return v; }
};

// Signed integers of 2, 3 or 4 bytes: their top two bytes.
template <uint32_t Bytes>
struct SignedTop16 {
    using Value = int16_t;
    static constexpr uint32_t kBytes = Bytes;
    static Value Read(const uint8_t* p) {
        int16_t v;
        std::memcpy(&v, p + Bytes - 2, 2);
        return v;
    }
    static int16_t Display(Value v) { return v; }
};

template <typename Real>
struct FloatSamples {
    using Value = Real;
    static constexpr uint32_t kBytes = sizeof(Real);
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

// Min and max per channel; FixedChannels 0 takes the channel count from `channels`.
template <typename Decoder, uint32_t FixedChannels>
void Scan(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
          int16_t* maxs) {
    using Value = typename Decoder::Value;
    constexpr uint32_t step = Decoder::kBytes;
    const uint32_t n = FixedChannels != 0 ? FixedChannels : channels;
    const uint32_t frameBytes = n * step;
    Value lo[kMaxChannels], hi[kMaxChannels];
    for (uint32_t c = 0; c < n; ++c) lo[c] = hi[c] = Decoder::Read(frames + c * step);
    for (uint32_t i = 1; i < count; ++i) {
        const uint8_t* frame = frames + size_t{i} * frameBytes;
        for (uint32_t c = 0; c < n; ++c) {
            const Value v = Decoder::Read(frame + c * step);
            lo[c] = std::min(lo[c], v);
            hi[c] = std::max(hi[c], v);
        }
    }
    for (uint32_t c = 0; c < n; ++c) {
        mins[c] = Decoder::Display(lo[c]);
        maxs[c] = std::max(Decoder::Display(hi[c]), kLowestMaximum);
    }
}

template <typename Decoder>
void ScanAnyChannels(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
                     int16_t* maxs) {
    if (channels == 1) return Scan<Decoder, 1>(frames, count, channels, mins, maxs);
    if (channels == 2) return Scan<Decoder, 2>(frames, count, channels, mins, maxs);
    Scan<Decoder, 0>(frames, count, channels, mins, maxs);
}

template <typename Decoder>
int16_t DisplayOne(const uint8_t* sample) {
    return Decoder::Display(Decoder::Read(sample));
}

}  // namespace

int16_t DisplaySample(const uint8_t* sample, const SampleFormat& format) {
    if (format.encoding == SampleEncoding::Float) {
        if (format.containerBytes == 8) return DisplayOne<FloatSamples<double>>(sample);
        return DisplayOne<FloatSamples<float>>(sample);
    }
    switch (format.containerBytes) {
        case 1: return DisplayOne<Unsigned8>(sample);
        case 2: return DisplayOne<SignedTop16<2>>(sample);
        case 3: return DisplayOne<SignedTop16<3>>(sample);
        case 4: return DisplayOne<SignedTop16<4>>(sample);
        default: return 0;
    }
}

void SpanPeaks(const uint8_t* frames, uint32_t frameCount, const SampleFormat& format,
               int16_t* mins, int16_t* maxs) {
    const uint32_t channels = std::min<uint32_t>(format.channels, kMaxChannels);
    if (frameCount == 0) {
        std::fill_n(mins, channels, int16_t{0});
        std::fill_n(maxs, channels, int16_t{0});
        return;
    }
    if (format.encoding == SampleEncoding::Float) {
        if (format.containerBytes == 8)
            return ScanAnyChannels<FloatSamples<double>>(frames, frameCount, channels, mins, maxs);
        return ScanAnyChannels<FloatSamples<float>>(frames, frameCount, channels, mins, maxs);
    }
    switch (format.containerBytes) {
        case 1: return ScanAnyChannels<Unsigned8>(frames, frameCount, channels, mins, maxs);
        case 2: return ScanAnyChannels<SignedTop16<2>>(frames, frameCount, channels, mins, maxs);
        case 3: return ScanAnyChannels<SignedTop16<3>>(frames, frameCount, channels, mins, maxs);
        case 4: return ScanAnyChannels<SignedTop16<4>>(frames, frameCount, channels, mins, maxs);
        default:
            std::fill_n(mins, channels, int16_t{0});
            std::fill_n(maxs, channels, int16_t{0});
    }
}
