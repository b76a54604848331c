#include "points/QuietFrames.h"

#include <bit>
#include <cmath>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

// Samples are read with plain loads: wave files are little-endian, and so is every machine the
// program is built for.
static_assert(std::endian::native == std::endian::little);

namespace {

template <typename T>
T Load(const uint8_t* p) {
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

int32_t Load24(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) << 8 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 24) >> 8;
}

bool IntegerLoud(int64_t sample, int64_t limit) { return sample > limit || sample < -limit; }

// NaN compares false, so it is loud.
bool FloatLoud(double sample, double limit) { return !(std::fabs(sample) <= limit); }

// The scans below are loops the compiler vectorises (the file is built with -O3); on x86-64 each
// is built for any processor and for AVX2, and the loader picks the one the processor runs.
// Each ORs a flag over every sample instead of stopping at the first loud one: a branch-free
// loop is what vectorises, and a block is short.
#if defined(__x86_64__)
#define MC_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MC_VECTOR_CLONES
#endif

// 8-bit samples are quiet in [128 − limit, 128 + limit].
MC_VECTOR_CLONES bool AnyOutside8(const uint8_t* p, uint64_t n, uint8_t low, uint8_t high) {
    unsigned outside = 0;
    for (uint64_t i = 0; i < n; ++i) outside |= unsigned(p[i] < low) | unsigned(p[i] > high);
    return outside != 0;
}

MC_VECTOR_CLONES bool AnyOutside16(const uint8_t* p, uint64_t n, int16_t limit) {
    unsigned outside = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const int16_t v = Load<int16_t>(p + 2 * i);
        outside |= unsigned(v > limit) | unsigned(v < -limit);
    }
    return outside != 0;
}

MC_VECTOR_CLONES bool AnyOutside32(const uint8_t* p, uint64_t n, int32_t limit) {
    unsigned outside = 0;
    for (uint64_t i = 0; i < n; ++i) {
        const int32_t v = Load<int32_t>(p + 4 * i);
        outside |= unsigned(v > limit) | unsigned(v < -limit);
    }
    return outside != 0;
}

MC_VECTOR_CLONES bool AnyOutsideFloat(const uint8_t* p, uint64_t n, float limit) {
    unsigned outside = 0;
    for (uint64_t i = 0; i < n; ++i)
        outside |= unsigned(!(std::fabs(Load<float>(p + 4 * i)) <= limit));
    return outside != 0;
}

MC_VECTOR_CLONES bool AnyOutsideDouble(const uint8_t* p, uint64_t n, double limit) {
    unsigned outside = 0;
    for (uint64_t i = 0; i < n; ++i)
        outside |= unsigned(!(std::fabs(Load<double>(p + 8 * i)) <= limit));
    return outside != 0;
}

bool AnyOutside24Scalar(const uint8_t* p, uint64_t n, int32_t limit) {
    unsigned outside = 0;
    for (uint64_t i = 0; i < n; ++i) outside |= unsigned(IntegerLoud(Load24(p + 3 * i), limit));
    return outside != 0;
}

#if defined(__x86_64__)
// Eight 24-bit samples from p as 32-bit lanes holding sample << 8: the lower half of the
// register from bytes p to p + 11, the upper from p + 12 to p + 23. Reads 4 bytes past them.
__attribute__((target("avx2"))) inline __m256i Shifted24(const uint8_t* p) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 12));
    const __m256i both = _mm256_inserti128_si256(_mm256_castsi128_si256(low), high, 1);
    const __m256i spread = _mm256_setr_epi8(-1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11,
                                            -1, 0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11);
    return _mm256_shuffle_epi8(both, spread);
}

// 24-bit samples compared as sample << 8, eight at a time; the last few (and any whose load
// would pass the end) one by one.
__attribute__((target("avx2"))) bool AnyOutside24Avx2(const uint8_t* p, uint64_t n,
                                                       int32_t limit) {
    const __m256i high = _mm256_set1_epi32(limit * 256), low = _mm256_set1_epi32(-limit * 256);
    __m256i outside = _mm256_setzero_si256();
    uint64_t i = 0;
    // A group of 8 reads 4 bytes into the next one: those must be samples too.
    for (; 3 * (i + 8) + 4 <= 3 * n; i += 8) {
        const __m256i v = Shifted24(p + 3 * i);
        outside = _mm256_or_si256(outside, _mm256_or_si256(_mm256_cmpgt_epi32(v, high),
                                                           _mm256_cmpgt_epi32(low, v)));
    }
    return !_mm256_testz_si256(outside, outside) || AnyOutside24Scalar(p + 3 * i, n - i, limit);
}
#endif

bool AnyOutside24(const uint8_t* p, uint64_t n, int32_t limit) {
#if defined(__x86_64__)
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) return AnyOutside24Avx2(p, n, limit);
#endif
    return AnyOutside24Scalar(p, n, limit);
}

// The sample's value for the test: integers as signed magnitudes about 0.
int64_t IntegerSample(const uint8_t* p, uint16_t bytes) {
    switch (bytes) {
        case 1: return int64_t(p[0]) - 128;
        case 2: return Load<int16_t>(p);
        case 3: return Load24(p);
        default: return Load<int32_t>(p);
    }
}

}  // namespace

QuietTest QuietTestFor(const SampleFormat& format, double decibels) {
    QuietTest test;
    test.encoding = format.encoding;
    test.containerBytes = format.containerBytes;
    test.channels = format.channels;
    const long double ratio = std::pow(10.0L, (long double)decibels / 20);
    if (format.encoding == SampleEncoding::Float) {
        test.floatLimit = double(ratio);
        if (format.containerBytes == 4) {
            // The largest float at or below the limit: comparing in float then decides as the
            // exact comparison would.
            float limit = float(test.floatLimit);
            if (double(limit) > test.floatLimit) limit = std::nextafter(limit, 0.0f);
            test.floatLimit = limit;
        }
        return test;
    }
    const long double fullScale = std::ldexp(1.0L, 8 * format.containerBytes - 1);
    const long double amplitude = fullScale * ratio;
    test.everything = amplitude >= fullScale;
    test.integerLimit = test.everything ? int64_t(fullScale) : int64_t(std::floor(amplitude));
    return test;
}

bool FrameIsLoud(const uint8_t* frame, const QuietTest& test) {
    if (test.everything) return false;
    const uint16_t bytes = test.containerBytes;
    for (uint16_t c = 0; c < test.channels; ++c) {
        const uint8_t* sample = frame + size_t{c} * bytes;
        const bool loud =
            test.encoding != SampleEncoding::Float ? IntegerLoud(IntegerSample(sample, bytes),
                                                                 test.integerLimit)
            : bytes == 4 ? FloatLoud(Load<float>(sample), test.floatLimit)
                         : FloatLoud(Load<double>(sample), test.floatLimit);
        if (loud) return true;
    }
    return false;
}

bool AnySampleLoud(const uint8_t* bytes, uint64_t samples, const QuietTest& test) {
    if (test.everything) return false;
    const int64_t limit = test.integerLimit;
    if (test.encoding == SampleEncoding::Float) {
        if (test.containerBytes == 4) return AnyOutsideFloat(bytes, samples, float(test.floatLimit));
        return AnyOutsideDouble(bytes, samples, test.floatLimit);
    }
    switch (test.containerBytes) {
        case 1: return AnyOutside8(bytes, samples, uint8_t(128 - limit), uint8_t(128 + limit));
        case 2: return AnyOutside16(bytes, samples, int16_t(limit));
        case 3: return AnyOutside24(bytes, samples, int32_t(limit));
        default: return AnyOutside32(bytes, samples, int32_t(limit));
    }
}
