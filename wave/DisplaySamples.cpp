#include "wave/DisplaySamples.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Samples are read with plain loads: wave files are little-endian, and so is every machine the
// program is built for.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int16_t kLowestMaximum = -32767;  // one above the view's end marker

// One decoder per container: Read gives the value that min and max are taken of (cheap, and
// ordered as the display values are), Display turns it into the display value. kFrameWise
// says whether a scan of all channels frame by frame is the faster one: it is where the
// compiler can vectorise the loads, not for 3-byte samples.
struct Unsigned8 {
    using Value = int16_t;
    static constexpr uint32_t kBytes = 1;
    static constexpr bool kFrameWise = true;
    static Value Read(const uint8_t* p) { return int16_t((p[0] - 128) * 256); }
    static int16_t Display(Value v) { return v; }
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

// The extremes of each of 32 lanes of 16-bit samples over `count` rows of them: the overview's
// inner loop. On x86-64 it is built twice, for any processor and for AVX2 (twice the lanes per
// instruction), and the loader picks the one the processor runs.
constexpr uint32_t kLanes16 = 32;
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void ScanLanes16(const uint8_t* rows, uint32_t count, int16_t* mins, int16_t* maxs) {
    ScanFrames<SignedTop16<2>, kLanes16>(rows, count, mins, maxs);
}

#if defined(__x86_64__)
// Bytes p to p + 15 in the lower half, p + 12 to p + 27 in the upper.
__attribute__((target("avx2"))) inline __m256i LoadHalves(const uint8_t* p) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    return _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
}

// The top two bytes of the 16 24-bit samples from p: each 16-byte half of a load gives four
// samples (bytes 3k + 1 and 3k + 2), the first load's into the lower words of each half, the
// second's into the upper. Lane l holds a sample whose index is l modulo 4.
__attribute__((target("avx2"))) inline __m256i Row24(const uint8_t* p) {
    const __m256i first = _mm256_setr_epi8(1, 2, 4, 5, 7, 8, 10, 11, -1, -1, -1, -1, -1, -1,
                                           -1, -1, 1, 2, 4, 5, 7, 8, 10, 11, -1, -1, -1, -1,
                                           -1, -1, -1, -1);
    const __m256i second = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 5, 7, 8,
                                            10, 11, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 5,
                                            7, 8, 10, 11);
    return _mm256_or_si256(_mm256_shuffle_epi8(LoadHalves(p), first),
                           _mm256_shuffle_epi8(LoadHalves(p + 24), second));
}

// The extremes of each of 16 lanes of 24-bit samples' top two bytes over `count` rows of 16
// samples (48 bytes), on AVX2. With 1, 2 or 4 channels lane l is always channel l % channels.
// Reads 4 bytes past the last row.
__attribute__((target("avx2")))
void ScanLanes24Avx2(const uint8_t* rows, uint32_t count, int16_t* mins, int16_t* maxs) {
    __m256i lo = Row24(rows), hi = lo;
    for (uint32_t i = 1; i < count; ++i) {
        const __m256i v = Row24(rows + size_t{i} * 48);
        lo = _mm256_min_epi16(lo, v);
        hi = _mm256_max_epi16(hi, v);
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(mins), lo);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(maxs),
                        _mm256_max_epi16(hi, _mm256_set1_epi16(kLowestMaximum)));
}
#endif

using LaneScan = void (*)(const uint8_t* rows, uint32_t count, int16_t* mins, int16_t* maxs);

// 16- and 24-bit samples of a channel count that divides Lanes: the data as rows of Lanes
// samples, each lane always holding the same channel, so that the scan is plain vector min
// and max with no shuffles across channels; then the lanes of each channel folded together,
// and the frames after the last whole row (and any row the lane scan would read past the end
// of the frames for) scanned frame by frame. Min and max do not care about order: the result
// is the frame-by-frame scan's.
template <uint32_t Bytes, uint32_t Lanes, uint32_t Channels>
void ScanRows(LaneScan scanLanes, uint32_t overreadBytes, const uint8_t* frames, uint32_t count,
              int16_t* mins, int16_t* maxs) {
    using Decoder = SignedTop16<Bytes>;
    constexpr uint32_t kRowFrames = Lanes / Channels;
    static_assert(Lanes % Channels == 0);
    uint32_t rows = count / kRowFrames;
    if (rows > 0 && uint64_t(count - rows * kRowFrames) * Channels * Bytes < overreadBytes) --rows;
    const uint32_t rest = count - rows * kRowFrames;
    if (rows == 0) return ScanFrames<Decoder, Channels>(frames, count, mins, maxs);
    int16_t lo[Lanes], hi[Lanes];
    scanLanes(frames, rows, lo, hi);
    for (uint32_t c = 0; c < Channels; ++c) mins[c] = lo[c], maxs[c] = hi[c];
    for (uint32_t lane = Channels; lane < Lanes; ++lane) {
        mins[lane % Channels] = std::min(mins[lane % Channels], lo[lane]);
        maxs[lane % Channels] = std::max(maxs[lane % Channels], hi[lane]);
    }
    if (rest == 0) return;
    ScanFrames<Decoder, Channels>(frames + size_t{rows} * Lanes * Bytes, rest, lo, hi);
    for (uint32_t c = 0; c < Channels; ++c) {
        mins[c] = std::min(mins[c], lo[c]);
        maxs[c] = std::max(maxs[c], hi[c]);
    }
}

// The row scan where this processor has one for the format and channel count; false if not.
template <typename Decoder>
bool ScanByRows(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
                int16_t* maxs) {
    if constexpr (std::is_same_v<Decoder, SignedTop16<2>>) {
        const LaneScan lanes = ScanLanes16;
        switch (channels) {
            case 1: return ScanRows<2, kLanes16, 1>(lanes, 0, frames, count, mins, maxs), true;
            case 2: return ScanRows<2, kLanes16, 2>(lanes, 0, frames, count, mins, maxs), true;
            case 4: return ScanRows<2, kLanes16, 4>(lanes, 0, frames, count, mins, maxs), true;
            case 8: return ScanRows<2, kLanes16, 8>(lanes, 0, frames, count, mins, maxs), true;
        }
    }
#if defined(__x86_64__)
    if constexpr (std::is_same_v<Decoder, SignedTop16<3>>) {
        static const bool avx2 = __builtin_cpu_supports("avx2");
        if (!avx2) return false;
        const LaneScan lanes = ScanLanes24Avx2;
        switch (channels) {
            case 1: return ScanRows<3, 16, 1>(lanes, 4, frames, count, mins, maxs), true;
            case 2: return ScanRows<3, 16, 2>(lanes, 4, frames, count, mins, maxs), true;
            case 4: return ScanRows<3, 16, 4>(lanes, 4, frames, count, mins, maxs), true;
        }
    }
#endif
    return false;
}

// Up to 8 channels frame by frame where that is faster; otherwise one channel after the
// other, which keeps each one's extremes in registers (a column's frames stay in the cache
// between the passes).
template <typename Decoder>
void ScanAnyChannels(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
                     int16_t* maxs) {
    if (ScanByRows<Decoder>(frames, count, channels, mins, maxs)) return;
    if (channels == 1) return ScanFrames<Decoder, 1>(frames, count, mins, maxs);
    if (channels == 2) return ScanFrames<Decoder, 2>(frames, count, mins, maxs);
    if constexpr (Decoder::kFrameWise) {
        switch (channels) {
            case 3: return ScanFrames<Decoder, 3>(frames, count, mins, maxs);
            case 4: return ScanFrames<Decoder, 4>(frames, count, mins, maxs);
            case 5: return ScanFrames<Decoder, 5>(frames, count, mins, maxs);
            case 6: return ScanFrames<Decoder, 6>(frames, count, mins, maxs);
            case 7: return ScanFrames<Decoder, 7>(frames, count, mins, maxs);
            case 8: return ScanFrames<Decoder, 8>(frames, count, mins, maxs);
        }
    }
    const uint32_t frameBytes = channels * Decoder::kBytes;
    for (uint32_t c = 0; c < channels; ++c)
        ScanChannel<Decoder>(frames + c * Decoder::kBytes, count, frameBytes, mins + c, maxs + c);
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
        case 4: return DisplayOne<Signed32>(sample);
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
        case 4: return ScanAnyChannels<Signed32>(frames, frameCount, channels, mins, maxs);
        default:
            std::fill_n(mins, channels, int16_t{0});
            std::fill_n(maxs, channels, int16_t{0});
    }
}
