// The quiet test of every sample format: thresholds worked out from full scale, samples just at
// and just past them, and the vector scan agreeing with the frame-by-frame one.
#include "points/QuietFrames.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "tests/support/SampleFormats.h"

namespace {

// Little-endian bytes of `value` in `bytes` bytes.
void Put(std::vector<uint8_t>& out, int64_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(uint64_t(value) >> (8 * i)));
}

template <typename Real>
void PutReal(std::vector<uint8_t>& out, Real value) {
    uint8_t bytes[sizeof value];
    std::memcpy(bytes, &value, sizeof value);
    out.insert(out.end(), bytes, bytes + sizeof value);
}

// -50 dBFS is 103.62 at 16 bits, 26,527.1 at 24, 6,790,939.6 at 32 and 0.40 at 8 (only 128 is
// quiet); 12 valid bits in 16 change nothing.
TEST(QuietFrames, IntegerThresholdsCountFromTheContainersFullScale) {
    struct Case {
        SampleFormat format;
        double decibels;
        int64_t quiet, loud;  // magnitudes (8-bit: distance from 128)
    };
    const Case cases[] = {
        {PlainFormat(1, 1, 48000, 16), -50, 103, 104},
        {ExtensibleFormat(1, 1, 48000, 16, 12), -50, 103, 104},
        {PlainFormat(1, 1, 48000, 24), -50, 26527, 26528},
        {ExtensibleFormat(1, 1, 48000, 24, 20), -50, 26527, 26528},
        {PlainFormat(1, 1, 48000, 32), -50, 6790939, 6790940},
        {PlainFormat(1, 1, 48000, 8), -50, 0, 1},
        {PlainFormat(1, 1, 48000, 16), -20, 3276, 3277},
        {PlainFormat(1, 1, 48000, 8), -6, 64, 65},
    };
    for (const Case& c : cases) {
        const QuietTest test = QuietTestFor(c.format, c.decibels);
        const int bytes = c.format.containerBytes;
        const int64_t zero = bytes == 1 ? 128 : 0;
        for (int sign : {1, -1}) {
            std::vector<uint8_t> quiet, loud;
            Put(quiet, zero + sign * c.quiet, bytes);
            Put(loud, zero + sign * c.loud, bytes);
            EXPECT_FALSE(FrameIsLoud(quiet.data(), test)) << bytes << " bytes, " << sign * c.quiet;
            EXPECT_TRUE(FrameIsLoud(loud.data(), test)) << bytes << " bytes, " << sign * c.loud;
        }
    }
    // At 0 dBFS even the most negative sample is quiet.
    std::vector<uint8_t> lowest;
    Put(lowest, INT32_MIN, 4);
    EXPECT_FALSE(FrameIsLoud(lowest.data(), QuietTestFor(PlainFormat(1, 1, 48000, 32), 0)));
    EXPECT_TRUE(FrameIsLoud(lowest.data(), QuietTestFor(PlainFormat(1, 1, 48000, 32), -0.001)));
}

TEST(QuietFrames, FloatThresholdsAreOfOneAndNaNIsLoud) {
    const double limit = std::pow(10.0, -50.0 / 20);
    float below = float(limit);  // the largest float at or below the limit
    if (double(below) > limit) below = std::nextafter(below, 0.0f);
    struct Case {
        SampleFormat format;
        double value;
        bool loud;
    };
    const Case cases[] = {
        {PlainFormat(3, 1, 48000, 32), below, false},
        {PlainFormat(3, 1, 48000, 32), -below, false},
        {PlainFormat(3, 1, 48000, 32), std::nextafter(below, 1.0f), true},
        {PlainFormat(3, 1, 48000, 32), std::numeric_limits<float>::quiet_NaN(), true},
        {PlainFormat(3, 1, 48000, 32), -std::numeric_limits<float>::infinity(), true},
        {PlainFormat(3, 1, 48000, 64), limit, false},
        {PlainFormat(3, 1, 48000, 64), std::nextafter(limit, 1.0), true},
        {PlainFormat(3, 1, 48000, 64), std::numeric_limits<double>::quiet_NaN(), true},
        {ExtensibleFormat(3, 1, 48000, 32, 32), -0.0, false},
    };
    for (const Case& c : cases) {
        const QuietTest test = QuietTestFor(c.format, -50);
        std::vector<uint8_t> sample;
        if (c.format.containerBytes == 4)
            PutReal(sample, float(c.value));
        else
            PutReal(sample, c.value);
        EXPECT_EQ(FrameIsLoud(sample.data(), test), c.loud) << c.value;
        EXPECT_EQ(AnySampleLoud(sample.data(), 1, test), c.loud) << c.value;
    }
}

// Every channel must be quiet: one loud channel makes the frame loud.
TEST(QuietFrames, OneLoudChannelMakesTheFrameLoud) {
    for (uint16_t channels : {2, 6, 64}) {
        const QuietTest test = QuietTestFor(PlainFormat(1, channels, 48000, 24), -50);
        for (uint16_t loudChannel = 0; loudChannel < channels; loudChannel += 5) {
            std::vector<uint8_t> frame;
            for (uint16_t c = 0; c < channels; ++c) Put(frame, c == loudChannel ? -30000 : 5, 3);
            EXPECT_TRUE(FrameIsLoud(frame.data(), test)) << channels << " " << loudChannel;
        }
    }
}

// The vector scan finds a single loud sample at every place in buffers of every length, as the
// frame test does, for every container (the vector loops' tails and overreads included).
TEST(QuietFrames, TheVectorScanFindsEveryLoudSample) {
    for (uint16_t bits : {8, 16, 24, 32}) {
        const QuietTest test = QuietTestFor(PlainFormat(1, 1, 48000, bits), -50);
        const int bytes = bits / 8;
        const int64_t zero = bytes == 1 ? 128 : 0, loud = bytes == 1 ? 100 : 30000000 >> (32 - bits);
        for (uint64_t count = 1; count <= 70; ++count) {
            std::vector<uint8_t> samples;
            for (uint64_t i = 0; i < count; ++i) Put(samples, zero, bytes);
            EXPECT_FALSE(AnySampleLoud(samples.data(), count, test)) << bits << " " << count;
            for (uint64_t at = 0; at < count; ++at) {
                std::vector<uint8_t> one = samples;
                std::vector<uint8_t> value;
                Put(value, zero + (at % 2 ? loud : -loud), bytes);
                std::copy(value.begin(), value.end(), one.begin() + at * bytes);
                EXPECT_TRUE(AnySampleLoud(one.data(), count, test)) << bits << " " << count << " " << at;
            }
        }
    }
    const QuietTest floats = QuietTestFor(PlainFormat(3, 1, 48000, 32), -50);
    for (uint64_t count = 1; count <= 40; ++count) {
        std::vector<uint8_t> samples;
        for (uint64_t i = 0; i < count; ++i) PutReal(samples, i + 1 == count ? 0.5f : 0.001f);
        EXPECT_TRUE(AnySampleLoud(samples.data(), count, floats)) << count;
        EXPECT_FALSE(AnySampleLoud(samples.data(), count - 1, floats)) << count;
    }
}

}  // namespace
