// Display samples and peaks, and what the players send to the device, for every format.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "tests/support/RiffBuilder.h"
#include "wave/DisplaySamples.h"
#include "wave/PlayConversion.h"
#include "wave/SampleFormat.h"

namespace {

using Bytes = std::vector<uint8_t>;

SampleFormat Describe(const Bytes& body) {
    SampleFormat f;
    EXPECT_TRUE(DescribeSampleFormat(body.data(), body.size(), &f));
    return f;
}

SampleFormat Plain(uint16_t tag, uint16_t channels, uint16_t bits, uint32_t rate = 48000) {
    return Describe(FormatBody(RiffBuilder().Format(tag, channels, rate, bits).LastFormat()));
}

SampleFormat Ext(uint16_t subTag, uint16_t channels, uint16_t containerBits, uint16_t validBits,
                 uint32_t rate = 48000) {
    return Describe(ExtensibleFormatBody(subTag, channels, rate, containerBits, validBits, 0));
}

Bytes Le(uint64_t value, int bytes) {
    Bytes out;
    for (int i = 0; i < bytes; ++i) out.push_back(uint8_t(value >> (8 * i)));
    return out;
}

Bytes FloatBytes(float v) { return Le(std::bit_cast<uint32_t>(v), 4); }
Bytes DoubleBytes(double v) { return Le(std::bit_cast<uint64_t>(v), 8); }

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

TEST(DisplaySample, EightAndSixteenBitsKeepTheValuesTheViewDraws) {
    const SampleFormat u8 = Plain(1, 1, 8), s16 = Plain(1, 1, 16);
    for (int u = 0; u < 256; ++u) {
        const uint8_t byte = uint8_t(u);
        ASSERT_EQ(int16_t((u - 128) * 256), DisplaySample(&byte, u8)) << u;
    }
    for (int v = -32768; v < 32768; ++v) {
        const Bytes b = Le(uint16_t(v), 2);
        ASSERT_EQ(v, DisplaySample(b.data(), s16)) << v;
    }
}

TEST(DisplaySample, EveryFormatOnTheSixteenBitScale) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const SampleFormat s24 = Plain(1, 1, 24), s20 = Ext(1, 1, 24, 20), s32 = Plain(1, 1, 32),
                       f32 = Plain(3, 1, 32), f64 = Plain(3, 1, 64);
    struct Case {
        const char* name;
        SampleFormat format;
        Bytes sample;
        int16_t display;
    } cases[] = {
        {"24 full scale up", s24, Le(0x7FFFFF, 3), 32767},
        {"24 full scale down", s24, Le(0x800000, 3), -32768},
        {"24 one step of 16 bits", s24, Le(0x000100, 3), 1},
        {"24 below one step", s24, Le(0x0000FF, 3), 0},
        {"24 minus one", s24, Le(0xFFFFFF, 3), -1},
        {"20 in 24: container scale", s20, Le(0x7FFFF0, 3), 32767},
        {"32 half scale", s32, Le(0x40000000, 4), 16384},
        {"32 full scale down", s32, Le(0x80000000, 4), -32768},
        {"32 minus one", s32, Le(0xFFFFFFFF, 4), -1},
        {"float half", f32, FloatBytes(0.5f), 16384},
        {"float one", f32, FloatBytes(1.0f), 32767},
        {"float minus one", f32, FloatBytes(-1.0f), -32768},
        {"float over", f32, FloatBytes(3.5f), 32767},
        {"float under", f32, FloatBytes(-7.0f), -32768},
        {"float tiny negative", f32, FloatBytes(-1e-9f), -1},
        {"float NaN", f32, FloatBytes(nan), 0},
        {"float infinity", f32, FloatBytes(std::numeric_limits<float>::infinity()), 0},
        {"double quarter", f64, DoubleBytes(-0.25), -8192},
        {"double over", f64, DoubleBytes(1e300), 32767},
        {"double minus infinity", f64, DoubleBytes(-inf), 0},
        {"double NaN", f64, DoubleBytes(std::nan("")), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.display, DisplaySample(c.sample.data(), c.format));
        int16_t lo = 99, hi = 99;
        SpanPeaks(c.sample.data(), 1, c.format, &lo, &hi);
        EXPECT_EQ(c.display, lo);
        EXPECT_EQ(std::max<int16_t>(c.display, -32767), hi);
    }
}

// A staircase in display units: sample (frame, channel) shows as 7 × (frame × channels +
// channel) − 20000, stored at the top of the container (or as that fraction of full scale).
Bytes DisplayStaircase(const SampleFormat& f, uint32_t frames) {
    Bytes out;
    for (uint32_t i = 0; i < frames * f.channels; ++i) {
        const int32_t v = 7 * int32_t(i) - 20000;
        if (f.encoding == SampleEncoding::Float) {
            const Bytes b = f.containerBytes == 4 ? FloatBytes(v / 32768.0f)
                                                  : DoubleBytes(v / 32768.0);
            out.insert(out.end(), b.begin(), b.end());
        } else {
            const Bytes b = Le(uint64_t(int64_t(v)) << (8 * (f.containerBytes - 2)),
                               f.containerBytes);
            out.insert(out.end(), b.begin(), b.end());
        }
    }
    return out;
}

TEST(SpanPeaks, FindsEachChannelsExtremesOverAStaircase) {
    const SampleFormat formats[] = {
        Plain(1, 1, 16),    Plain(1, 2, 16),    Plain(1, 3, 24),    Plain(1, 2, 32),
        Ext(1, 6, 24, 24),  Ext(1, 8, 32, 32),  Ext(1, 64, 16, 16), Plain(3, 1, 32),
        Plain(3, 2, 64),    Ext(3, 5, 32, 32),
    };
    constexpr uint32_t kFrames = 80;
    for (const SampleFormat& f : formats) {
        SCOPED_TRACE(std::to_string(f.channels) + " ch, " + std::to_string(f.containerBytes) +
                     " bytes" + (f.encoding == SampleEncoding::Float ? " float" : ""));
        const Bytes frames = DisplayStaircase(f, kFrames);
        for (uint32_t first : {0u, 1u, 33u}) {
            for (uint32_t count : {1u, 2u, 47u}) {
                int16_t mins[kMaxChannels], maxs[kMaxChannels];
                SpanPeaks(frames.data() + first * f.blockAlign, count, f, mins, maxs);
                for (uint32_t c = 0; c < f.channels; ++c) {
                    ASSERT_EQ(7 * int(first * f.channels + c) - 20000, mins[c]) << first << c;
                    ASSERT_EQ(7 * int((first + count - 1) * f.channels + c) - 20000, maxs[c]);
                }
            }
        }
    }
}

// Each sample's display value taken one by one: what every scan must give.
void PlainPeaks(const uint8_t* frames, uint32_t count, const SampleFormat& f, int16_t* mins,
                int16_t* maxs) {
    for (uint32_t c = 0; c < f.channels; ++c) {
        int lo = 32767, hi = -32768;
        for (uint32_t i = 0; i < count; ++i) {
            const int v = DisplaySample(frames + size_t{i} * f.blockAlign + c * f.containerBytes, f);
            lo = std::min(lo, v);
            hi = std::max(hi, v);
        }
        mins[c] = int16_t(lo);
        maxs[c] = int16_t(std::max(hi, -32767));
    }
}

void ExpectPlainPeaks(const uint8_t* frames, uint32_t count, const SampleFormat& f) {
    int16_t mins[kMaxChannels], maxs[kMaxChannels], plainMins[kMaxChannels],
        plainMaxs[kMaxChannels];
    SpanPeaks(frames, count, f, mins, maxs);
    PlainPeaks(frames, count, f, plainMins, plainMaxs);
    for (uint32_t c = 0; c < f.channels; ++c) {
        ASSERT_EQ(plainMins[c], mins[c]) << "channel " << c;
        ASSERT_EQ(plainMaxs[c], maxs[c]) << "channel " << c;
    }
}

// Every container: 8-bit unsigned, 16, 24 and 32-bit signed, float and double.
const SampleFormat kContainers[] = {Plain(1, 1, 8),  Plain(1, 1, 16), Plain(1, 1, 24),
                                    Plain(1, 1, 32), Plain(3, 1, 32), Plain(3, 1, 64)};

SampleFormat WithChannels(SampleFormat f, uint16_t channels) {
    f.channels = channels;
    f.blockAlign = uint16_t(channels * f.containerBytes);
    return f;
}

std::string Name(const SampleFormat& f) {
    return std::to_string(f.channels) + " ch, " + std::to_string(f.containerBytes) + " bytes" +
           (f.encoding == SampleEncoding::Float ? " float" : "");
}

// The container's lowest and highest sample as stored: −2^23 and 2^23 − 1 for 24 bits, ±1.0 for
// floats.
Bytes Lowest(const SampleFormat& f) {
    if (f.encoding == SampleEncoding::Float)
        return f.containerBytes == 4 ? FloatBytes(-1.0f) : DoubleBytes(-1.0);
    if (f.containerBytes == 1) return {0x00};
    return Le(1ull << (8 * f.containerBytes - 1), f.containerBytes);
}
Bytes Highest(const SampleFormat& f) {
    if (f.encoding == SampleEncoding::Float)
        return f.containerBytes == 4 ? FloatBytes(1.0f) : DoubleBytes(1.0);
    return Le((1ull << (8 * f.containerBytes - 1)) - 1, f.containerBytes);
}

// Samples spread over the whole scale (floats in −1…1, every 97th NaN), as stored.
Bytes ScaleNoise(const SampleFormat& f, uint32_t frames, uint32_t seed) {
    const Bytes random = SeededBytes(seed, size_t{frames} * f.channels * 4);
    Bytes out;
    for (size_t i = 0; i < random.size() / 4; ++i) {
        uint32_t r;
        std::memcpy(&r, &random[4 * i], 4);
        Bytes sample;
        if (f.encoding == SampleEncoding::Float) {
            const double v = i % 97 == 96 ? std::nan("") : int32_t(r) / 2147483648.0;
            sample = f.containerBytes == 4 ? FloatBytes(float(v)) : DoubleBytes(v);
        } else {
            sample = Le(r >> (32 - 8 * f.containerBytes), f.containerBytes);
        }
        out.insert(out.end(), sample.begin(), sample.end());
    }
    return out;
}

// Every container with 1 to 9 and 64 channels (the row scans of each, in rows of one and of
// three sets of lanes, and the plain scans beside them) agrees with the samples one by one:
// over lengths that end inside a row and from starts inside one, and with the container's
// extremes put in turn at every frame and channel, where a lane taken for the wrong channel
// or left out of the fold would show.
TEST(SpanPeaks, AgreesWithThePlainScanForEveryLayout) {
    for (const SampleFormat& base : kContainers) {
        for (uint16_t channels : {1, 2, 3, 4, 5, 6, 7, 8, 9, 64}) {
            const SampleFormat f = WithChannels(base, channels);
            SCOPED_TRACE(Name(f));
            const Bytes noise = ScaleNoise(f, 1200, channels);
            for (uint32_t first : {0u, 1u, 5u}) {
                for (uint32_t count : {1u, 2u, 15u, 33u, 95u, 200u, 391u, 1001u}) {
                    SCOPED_TRACE(std::to_string(first) + " + " + std::to_string(count));
                    ExpectPlainPeaks(noise.data() + first * f.blockAlign, count, f);
                }
            }
            if (channels > 9) continue;
            const Bytes lowest = Lowest(f), highest = Highest(f);
            constexpr uint32_t kFrames = 203;
            const Bytes some(noise.begin(), noise.begin() + kFrames * f.blockAlign);
            for (uint32_t frame = 0; frame < kFrames; ++frame) {
                for (uint32_t c = 0; c < channels; ++c) {
                    Bytes frames = some;
                    const uint32_t other = (frame * 7 + 3) % kFrames;
                    std::copy(lowest.begin(), lowest.end(),
                              &frames[frame * f.blockAlign + c * f.containerBytes]);
                    std::copy(highest.begin(), highest.end(),
                              &frames[other * f.blockAlign + (c + 1) % channels * f.containerBytes]);
                    SCOPED_TRACE("extremes at frame " + std::to_string(frame) + ", channel " +
                                 std::to_string(c));
                    ExpectPlainPeaks(frames.data(), kFrames, f);
                }
            }
        }
    }
}

// The vector scans read whole rows, some a few bytes before or beyond them: frames that begin
// exactly where readable memory begins, or end where it ends, in whole rows and not, are
// scanned without a fault and agree with the samples one by one.
TEST(SpanPeaks, StaysInsideFramesAtTheEdgesOfReadableMemory) {
    const size_t page = size_t(sysconf(_SC_PAGESIZE));
    uint8_t* pages = static_cast<uint8_t*>(mmap(nullptr, 3 * page, PROT_READ | PROT_WRITE,
                                                MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
    ASSERT_NE(pages, MAP_FAILED);
    uint8_t* readable = pages + page;
    ASSERT_EQ(mprotect(pages, page, PROT_NONE), 0);
    ASSERT_EQ(mprotect(readable + page, page, PROT_NONE), 0);
    const Bytes noise = SeededBytes(11, page);
    std::memcpy(readable, noise.data(), page);
    for (const SampleFormat& base : kContainers) {
        for (uint16_t channels : {1, 2, 3, 4, 6, 8}) {
            const SampleFormat f = WithChannels(base, channels);
            for (uint32_t frames : {16u, 64u, 65u, 96u, 200u}) {
                if (size_t{frames} * f.blockAlign > page) continue;
                SCOPED_TRACE(Name(f) + ", " + std::to_string(frames) + " frames");
                ExpectPlainPeaks(readable, frames, f);
                ExpectPlainPeaks(readable + page - size_t{frames} * f.blockAlign, frames, f);
            }
        }
    }
    munmap(pages, 3 * page);
}

TEST(SpanPeaks, NeverGivesTheEndMarkerAsAMaximum) {
    // A column of negative full scale: its maximum must not read as "the data end here".
    for (const SampleFormat& f : {Plain(1, 2, 8), Plain(1, 2, 16), Plain(1, 2, 24),
                                  Plain(3, 2, 32)}) {
        SCOPED_TRACE(f.containerBytes);
        Bytes frames;
        for (int i = 0; i < 10; ++i) {
            const Bytes low = f.encoding == SampleEncoding::Float ? FloatBytes(-4.0f)
                              : f.containerBytes == 1 ? Bytes{0}
                                                      : Le(1ull << (8 * f.containerBytes - 1),
                                                           f.containerBytes);
            frames.insert(frames.end(), low.begin(), low.end());
        }
        int16_t mins[2], maxs[2];
        SpanPeaks(frames.data(), 5, f, mins, maxs);
        EXPECT_EQ(-32768, mins[0]);
        EXPECT_EQ(-32767, maxs[0]);
        EXPECT_EQ(-32767, maxs[1]);
    }
    int16_t mins[3] = {5, 5, 5}, maxs[3] = {5, 5, 5};
    SpanPeaks(nullptr, 0, Plain(1, 3, 16), mins, maxs);
    EXPECT_EQ(0, mins[2]);
    EXPECT_EQ(0, maxs[2]);
}

struct Conversion {
    const char* name;
    SampleFormat format;
    DeviceChannels channels;
    Bytes in;  // two frames
    DeviceSample sample;
    Bytes out;
};

TEST(ConvertForDevice, SendsTheSameBytesForEveryFormat) {
    const Bytes f32Frames = Concat({FloatBytes(0.25f), Le(0x7FA00001, 4),  // a signalling NaN
                                    FloatBytes(-2.0f), FloatBytes(-0.0f)});
    const Conversion cases[] = {
        {"U8 stereo", Plain(1, 2, 8), DeviceChannels::FileOwn, {0x00, 0x80, 0xFF, 0x7F},
         DeviceSample::U8, {0x00, 0x80, 0xFF, 0x7F}},
        {"S16 mono", Plain(1, 1, 16), DeviceChannels::FirstTwo, {0x01, 0x80, 0xFF, 0x7F},
         DeviceSample::S16, {0x01, 0x80, 0xFF, 0x7F}},
        {"24 widened", Plain(1, 2, 24), DeviceChannels::FileOwn,
         {0x11, 0x22, 0x33, 0x44, 0x55, 0x96, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x80},
         DeviceSample::S32,
         {0, 0x11, 0x22, 0x33, 0, 0x44, 0x55, 0x96, 0, 0xFF, 0xFF, 0xFF, 0, 0x00, 0x00, 0x80}},
        {"20 in 24 widened", Ext(1, 1, 24, 20), DeviceChannels::FileOwn,
         {0x10, 0x32, 0x54, 0xF0, 0xFF, 0x7F}, DeviceSample::S32,
         {0, 0x10, 0x32, 0x54, 0, 0xF0, 0xFF, 0x7F}},
        {"S32 as stored", Plain(1, 1, 32), DeviceChannels::FileOwn,
         {1, 2, 3, 4, 5, 6, 7, 0x88}, DeviceSample::S32, {1, 2, 3, 4, 5, 6, 7, 0x88}},
        {"F32 as stored", Plain(3, 2, 32), DeviceChannels::FileOwn, f32Frames, DeviceSample::F32,
         f32Frames},
        {"F64 narrowed", Plain(3, 2, 64), DeviceChannels::FileOwn,
         Concat({DoubleBytes(0.5), DoubleBytes(1.0 + 1e-12), DoubleBytes(1e300),
                 DoubleBytes(-0.0)}),
         DeviceSample::F32,
         Concat({FloatBytes(0.5f), FloatBytes(1.0f),
                 FloatBytes(std::numeric_limits<float>::infinity()), FloatBytes(-0.0f)})},
        {"Three channels as stereo", Plain(1, 3, 16), DeviceChannels::FirstTwo,
         {1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6}, DeviceSample::S16, {1, 1, 2, 2, 4, 4, 5, 5}},
        {"Three channels kept", Plain(1, 3, 8), DeviceChannels::FileOwn, {1, 2, 3, 4, 5, 6},
         DeviceSample::U8, {1, 2, 3, 4, 5, 6}},
        {"24 in 3 channels as stereo", Plain(1, 3, 24), DeviceChannels::FirstTwo,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, DeviceSample::S32,
         {0, 1, 2, 3, 0, 4, 5, 6, 0, 10, 11, 12, 0, 13, 14, 15}},
        {"F64 in 3 channels as stereo", Plain(3, 3, 64), DeviceChannels::FirstTwo,
         Concat({DoubleBytes(1), DoubleBytes(2), DoubleBytes(3), DoubleBytes(4), DoubleBytes(5),
                 DoubleBytes(6)}),
         DeviceSample::F32,
         Concat({FloatBytes(1), FloatBytes(2), FloatBytes(4), FloatBytes(5)})},
    };
    for (const Conversion& c : cases) {
        SCOPED_TRACE(c.name);
        const DevicePlan plan = PlanDevice(c.format, c.channels);
        EXPECT_EQ(c.sample, plan.sample);
        EXPECT_EQ(c.format.rate, plan.rate);
        ASSERT_EQ(c.in.size(), 2u * c.format.blockAlign);
        Bytes out(c.out.size() + 4, 0xEE);
        EXPECT_EQ(c.out.size(), ConvertForDevice(c.in.data(), 2, c.format, plan, out.data()));
        EXPECT_EQ(c.out, Bytes(out.begin(), out.end() - 4));
        EXPECT_EQ(Bytes(4, 0xEE), Bytes(out.end() - 4, out.end())) << "wrote past its frames";
    }
}

TEST(PlanDevice, AsksForTheFilesChannelsUpToEightElseTheFirstTwo) {
    struct Case {
        uint16_t channels;
        DeviceChannels choice;
        uint16_t deviceChannels;
    } cases[] = {
        {1, DeviceChannels::FileOwn, 1},  {1, DeviceChannels::FirstTwo, 1},
        {2, DeviceChannels::FirstTwo, 2}, {6, DeviceChannels::FileOwn, 6},
        {6, DeviceChannels::FirstTwo, 2}, {8, DeviceChannels::FileOwn, 8},
        {9, DeviceChannels::FileOwn, 2},  {64, DeviceChannels::FileOwn, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channels);
        const DevicePlan plan = PlanDevice(Ext(1, c.channels, 24, 24), c.choice);
        EXPECT_EQ(c.deviceChannels, plan.channels);
        EXPECT_EQ(4, plan.sampleBytes);
        EXPECT_EQ(4 * c.deviceChannels, plan.frameBytes);
    }
    // A plan made for another format converts nothing.
    const SampleFormat s24 = Plain(1, 2, 24);
    const Bytes in(6, 1);
    Bytes out(8, 0);
    EXPECT_EQ(0u, ConvertForDevice(in.data(), 1, s24, PlanDevice(Plain(1, 2, 16), DeviceChannels::FileOwn),
                                   out.data()));
    EXPECT_EQ(0u, ConvertForDevice(in.data(), 1, Plain(1, 1, 24),
                                   PlanDevice(s24, DeviceChannels::FileOwn), out.data()));
}

TEST(SizePlay, EveryPieceHoldsMoreThanATickWhateverTheHeaderClaims) {
    const SampleFormat formats[] = {
        Plain(1, 1, 8, 1),       Plain(1, 1, 8, 7),      Plain(1, 2, 16, 8000),
        Plain(1, 2, 16, 44100),  Ext(1, 6, 24, 24, 44100), Ext(1, 12, 24, 24, 48000),
        Ext(3, 64, 64, 64, 768000), Plain(1, 2, 32, 768000),
    };
    for (const SampleFormat& f : formats) {
        SCOPED_TRACE(std::to_string(f.rate) + " Hz, " + std::to_string(f.channels) + " ch");
        const DevicePlan plan = PlanDevice(f, DeviceChannels::FileOwn);
        const PlaySizes sizes = SizePlay(f, plan);
        EXPECT_GE(uint64_t{sizes.slotFrames} * 10, f.rate);  // at least 100 ms a piece
        EXPECT_GE(sizes.slotFrames, 1u);
        EXPECT_EQ(uint64_t{sizes.slotFrames} * plan.frameBytes, sizes.slotBytes);
        EXPECT_EQ(uint64_t{sizes.slotFrames} * f.blockAlign, sizes.pieceBytes);
        EXPECT_LE(sizes.slotBytes, 3072000u);
        EXPECT_LE(sizes.pieceBytes, 49152000u);
    }
    // The header's average bytes per second plays no part: 0, 1 and 0xFFFFFFFF there size the
    // ring as the true value does.
    const PlaySizes reference = SizePlay(Plain(1, 2, 16, 44100),
                                         PlanDevice(Plain(1, 2, 16, 44100), DeviceChannels::FileOwn));
    for (uint32_t claimed : {0u, 1u, 0xFFFFFFFFu}) {
        WaveFormat header = RiffBuilder().Format(1, 2, 44100, 16).LastFormat();
        header.nAvgBytesPerSec = claimed;
        const SampleFormat f = Describe(FormatBody(header));
        const PlaySizes sizes = SizePlay(f, PlanDevice(f, DeviceChannels::FileOwn));
        EXPECT_EQ(reference.slotBytes, sizes.slotBytes) << claimed;
        EXPECT_EQ(reference.pieceBytes, sizes.pieceBytes) << claimed;
    }
    // Records that no described format has size nothing.
    SampleFormat lying = Plain(1, 2, 16);
    lying.rate = 0x7FFFFFFF;
    EXPECT_EQ(0u, SizePlay(lying, PlanDevice(lying, DeviceChannels::FileOwn)).slotBytes);
    lying = Plain(1, 2, 16);
    lying.blockAlign = 0xFFFF;
    EXPECT_EQ(0u, SizePlay(lying, PlanDevice(lying, DeviceChannels::FileOwn)).pieceBytes);
}

}  // namespace
