#include "wave/PeakRows.h"

#include <algorithm>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "wave/SampleDecoders.h"

namespace {

constexpr uint32_t kMaxLanes = 192;

// The extremes of each of Lanes lanes of Decoder's samples over `count` rows of them, as the
// compiler vectorises the frame-by-frame loop. On x86-64 built for any processor and for AVX2,
// and the loader picks the one the processor runs.
template <typename Decoder, uint32_t Lanes>
#if defined(__x86_64__)
__attribute__((target_clones("avx2", "default")))
#endif
void ScanLanes(const uint8_t* rows, uint32_t count, int16_t* mins, int16_t* maxs) {
    ScanFrames<Decoder, Lanes>(rows, count, mins, maxs);
}

#if defined(__x86_64__)
// The top two bytes of the 16 24-bit samples (48 bytes) from p. A 32-byte load from p − 4 has
// samples 0–3 in its lower half and 4–7 in its upper (a half begins at p + 12), one from
// p + 20 has 8–11 and 12–15; an in-lane shuffle of each picks bytes 3k + 1 and 3k + 2, the
// first load's into the lower four words of each half, the second's into the upper, so that
// lane l holds sample Lane24Sample(l). Reads 4 bytes before p and 4 past its 48.
__attribute__((target("avx2"))) inline __m256i Row24(const uint8_t* p) {
    const __m256i first = _mm256_setr_epi8(5, 6, 8, 9, 11, 12, 14, 15, -1, -1, -1, -1, -1, -1,
                                           -1, -1, 1, 2, 4, 5, 7, 8, 10, 11, -1, -1, -1, -1,
                                           -1, -1, -1, -1);
    const __m256i second = _mm256_setr_epi8(-1, -1, -1, -1, -1, -1, -1, -1, 5, 6, 8, 9, 11, 12,
                                            14, 15, -1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 5,
                                            7, 8, 10, 11);
    const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p - 4));
    const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 20));
    return _mm256_or_si256(_mm256_shuffle_epi8(a, first), _mm256_shuffle_epi8(b, second));
}

// Lanes 4–7 and 8–11 hold samples 8–11 and 4–7.
constexpr uint32_t Lane24Sample(uint32_t lane) {
    return (lane & ~12u) | (lane & 4) << 1 | (lane & 8) >> 1;
}

// The extremes of each of the 16 × Vectors samples of a row of 24-bit samples' top two bytes,
// in the row's order, over `count` rows, on AVX2. Reads 4 bytes before the first row and 4
// past the last.
template <uint32_t Vectors>
__attribute__((target("avx2")))
void ScanLanes24(const uint8_t* rows, uint32_t count, int16_t* mins, int16_t* maxs) {
    __m256i lo[Vectors], hi[Vectors];
    for (uint32_t v = 0; v < Vectors; ++v) lo[v] = hi[v] = Row24(rows + 48 * v);
    for (uint32_t i = 1; i < count; ++i) {
        const uint8_t* row = rows + size_t{i} * 48 * Vectors;
        for (uint32_t v = 0; v < Vectors; ++v) {
            const __m256i x = Row24(row + 48 * v);
            lo[v] = _mm256_min_epi16(lo[v], x);
            hi[v] = _mm256_max_epi16(hi[v], x);
        }
    }
    const __m256i lowestMaximum = _mm256_set1_epi16(kLowestMaximum);
    for (uint32_t v = 0; v < Vectors; ++v) {
        alignas(32) int16_t l[16], h[16];
        _mm256_store_si256(reinterpret_cast<__m256i*>(l), lo[v]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(h), _mm256_max_epi16(hi[v], lowestMaximum));
        for (uint32_t lane = 0; lane < 16; ++lane) {
            mins[16 * v + Lane24Sample(lane)] = l[lane];
            maxs[16 * v + Lane24Sample(lane)] = h[lane];
        }
    }
}
#endif

using LaneScan = void (*)(const uint8_t* rows, uint32_t count, int16_t* mins, int16_t* maxs);

// A lane scan and what it needs: the samples of a row, and how far before the first row and
// past the last it reads. No scan: nothing serves the layout.
struct RowScan {
    LaneScan scan = nullptr;
    uint32_t lanes = 0;
    uint32_t underreadBytes = 0, overreadBytes = 0;
};

// Rows of one set of Lanes lanes where the channel count divides it, else of three sets.
template <typename Decoder, uint32_t Lanes>
RowScan CompilerRows(uint32_t channels) {
    if (Lanes % channels == 0) return {ScanLanes<Decoder, Lanes>, Lanes};
    if (3 * Lanes % channels == 0) return {ScanLanes<Decoder, 3 * Lanes>, 3 * Lanes};
    return {};
}

RowScan Rows24(uint32_t channels) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2 && 32 % channels == 0) return {ScanLanes24<2>, 32, 4, 4};
    if (avx2 && 48 % channels == 0) return {ScanLanes24<3>, 48, 4, 4};
#endif
    (void)channels;
    return {};
}

// Takes the extremes of `count` frames into mins and maxs, one channel after the other.
template <typename Decoder>
void MergeFrames(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
                 int16_t* maxs) {
    if (count == 0) return;
    const uint32_t frameBytes = channels * Decoder::kBytes;
    for (uint32_t c = 0; c < channels; ++c) {
        int16_t lo, hi;
        ScanChannel<Decoder>(frames + c * Decoder::kBytes, count, frameBytes, &lo, &hi);
        mins[c] = std::min(mins[c], lo);
        maxs[c] = std::max(maxs[c], hi);
    }
}

// The rows that `row` may read from inside the frames: after a first row left to the plain
// scan when it reads before its row, up to the last whole row that leaves it room to read
// past; then the lanes folded per channel (lane l holds channel l % channels) and the frames
// outside those rows merged in. Min and max do not care about order: the result is the
// frame-by-frame scan's.
template <typename Decoder>
bool ScanRows(const RowScan& row, const uint8_t* frames, uint32_t count, uint32_t channels,
              int16_t* mins, int16_t* maxs) {
    if (row.scan == nullptr) return false;
    const uint32_t rowFrames = row.lanes / channels, frameBytes = channels * Decoder::kBytes;
    const uint32_t head = row.underreadBytes > 0 ? rowFrames : 0;
    if (count <= head) return false;
    uint32_t rows = (count - head) / rowFrames;
    const uint32_t after = count - head - rows * rowFrames;
    if (rows > 0 && uint64_t{after} * frameBytes < row.overreadBytes) --rows;
    if (rows == 0) return false;
    int16_t lo[kMaxLanes], hi[kMaxLanes];
    row.scan(frames + size_t{head} * frameBytes, rows, lo, hi);
    std::copy_n(lo, channels, mins);
    std::copy_n(hi, channels, maxs);
    for (uint32_t lane = channels; lane < row.lanes; ++lane) {
        mins[lane % channels] = std::min(mins[lane % channels], lo[lane]);
        maxs[lane % channels] = std::max(maxs[lane % channels], hi[lane]);
    }
    const uint32_t done = head + rows * rowFrames;
    MergeFrames<Decoder>(frames, head, channels, mins, maxs);
    MergeFrames<Decoder>(frames + size_t{done} * frameBytes, count - done, channels, mins, maxs);
    return true;
}

// One row holds two AVX2 registers' worth of samples.
template <typename Decoder, uint32_t Lanes>
bool CompilerRowPeaks(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
                      int16_t* maxs) {
    return ScanRows<Decoder>(CompilerRows<Decoder, Lanes>(channels), frames, count, channels,
                             mins, maxs);
}

}  // namespace

bool RowPeaks(const uint8_t* frames, uint32_t count, const SampleFormat& format,
              uint32_t channels, int16_t* mins, int16_t* maxs) {
    if (channels == 0) return false;
    if (format.encoding == SampleEncoding::Float) {
        if (format.containerBytes == 8)
            return CompilerRowPeaks<FloatSamples<double>, 16>(frames, count, channels, mins, maxs);
        return CompilerRowPeaks<FloatSamples<float>, 16>(frames, count, channels, mins, maxs);
    }
    switch (format.containerBytes) {
        case 1: return CompilerRowPeaks<Unsigned8, 64>(frames, count, channels, mins, maxs);
        case 2: return CompilerRowPeaks<SignedTop16<2>, 32>(frames, count, channels, mins, maxs);
        case 3:
            return ScanRows<SignedTop16<3>>(Rows24(channels), frames, count, channels, mins,
                                            maxs);
        case 4: return CompilerRowPeaks<Signed32, 32>(frames, count, channels, mins, maxs);
        default: return false;
    }
}
