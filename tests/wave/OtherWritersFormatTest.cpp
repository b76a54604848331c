// Files written by sox and ffmpeg, checked against libsndfile as a second reader: the format
// they describe, their format line, display values and the bytes sent to the device.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "tests/support/RiffBuilder.h"
#include "wave/DisplaySamples.h"
#include "wave/FormatLine.h"
#include "wave/PlayConversion.h"
#include "wave/SampleFormat.h"
#include "wave/WaveLayout.h"

namespace {

using Bytes = std::vector<uint8_t>;

bool HaveCommand(const char* name) {
    return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

// Every sample of the file as libsndfile reads it, as the device format's bytes: ints left-
// justified in 32 bits, shorts, or floats.
Bytes SecondReaderSamples(const std::string& path, DeviceSample sample, SF_INFO* info) {
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, info);
    if (file == nullptr) return {};
    const size_t count = size_t(info->frames) * size_t(info->channels);
    Bytes out;
    if (sample == DeviceSample::S16) {
        std::vector<short> v(count);
        out.resize(count * sizeof(short));
        if (sf_readf_short(file, v.data(), info->frames) == info->frames)
            std::memcpy(out.data(), v.data(), out.size());
    } else if (sample == DeviceSample::F32) {
        std::vector<float> v(count);
        out.resize(count * sizeof(float));
        if (sf_readf_float(file, v.data(), info->frames) == info->frames)
            std::memcpy(out.data(), v.data(), out.size());
    } else {
        std::vector<int> v(count);
        out.resize(count * sizeof(int));
        if (sf_readf_int(file, v.data(), info->frames) == info->frames)
            std::memcpy(out.data(), v.data(), out.size());
    }
    sf_close(file);
    return out;
}

// The first `keep` channels of each `channels`-channel frame of `sampleBytes`-byte samples.
Bytes FirstChannels(const Bytes& samples, size_t channels, size_t keep, size_t sampleBytes) {
    Bytes out;
    for (size_t at = 0; at + channels * sampleBytes <= samples.size(); at += channels * sampleBytes)
        out.insert(out.end(), samples.begin() + long(at),
                   samples.begin() + long(at + keep * sampleBytes));
    return out;
}

struct Written {
    const char* tool;
    std::string arguments;  // after the input (sox: after "-n"), before the output path
    bool extensible;
    uint32_t channelMask;
    const char* line;
};

TEST(OtherWritersFiles, OpenShowAndPlayAsTheSecondReaderReadsThem) {
    if (!HaveCommand("sox") || !HaveCommand("ffmpeg")) GTEST_SKIP() << "sox or ffmpeg missing";
    const std::string sine = "-v error -f lavfi -i sine=frequency=441:sample_rate=";
    // Ten channels of ten different tones, in no named layout.
    std::string tenTones = "-v error -f lavfi -i 'aevalsrc=";
    for (int c = 0; c < 10; ++c)
        tenTones += (c ? "|sin(" : "sin(") + std::to_string(440 + 50 * c) + "*t)";
    tenTones += ":s=48000:d=0.05'";
    const Written cases[] = {
        {"ffmpeg", sine + "44100:duration=0.05 -c:a pcm_s24le", true, 0x4, "44100Hz 24bit mono"},
        {"ffmpeg", sine + "48000:duration=0.05 -ac 6 -c:a pcm_s24le", true, 0x3F,
         "48000Hz 24bit 6 ch"},
        {"ffmpeg", sine + "44100:duration=0.05 -ac 2 -c:a pcm_f32le", true, 0x3,
         "44100Hz 32bit float stereo"},
        {"ffmpeg", sine + "96000:duration=0.05 -ac 2 -c:a pcm_s32le", true, 0x3,
         "96000Hz 32bit stereo"},
        {"ffmpeg", tenTones + " -c:a pcm_s16le", false, 0, "48000Hz 16bit 10 ch"},
        {"ffmpeg", tenTones + " -c:a pcm_s24le", true, 0, "48000Hz 24bit 10 ch"},
        {"sox", "-r 44100 -b 24 -c 2", true, 0x3, "44100Hz 24bit stereo"},
        {"sox", "-r 48000 -e floating-point -b 32 -c 2", false, 0, "48000Hz 32bit float stereo"},
        {"sox", "-r 48000 -e floating-point -b 64 -c 1", false, 0, "48000Hz 64bit float mono"},
        {"sox", "-r 8000 -b 16 -c 2", false, 0, "8000Hz 16bit stereo"},
    };
    TempDir dir;
    for (const Written& c : cases) {
        SCOPED_TRACE(std::string(c.tool) + " " + c.arguments);
        const std::string path = dir.File("other.wav");
        const std::string command =
            std::string(c.tool) == "sox"
                ? "sox -n " + c.arguments + " '" + path + "' synth 0.05 sine 441"
                : "ffmpeg -y " + c.arguments + " '" + path + "'";
        ASSERT_EQ(0, std::system((command + " 2>/dev/null").c_str()));
        const Bytes file = ReadFileBytes(path);
        WaveFormat plain{};
        uint32_t dataSize = 0, dataOffset = 0;
        ASSERT_EQ(1, ReadWaveLayoutFromMemory(file.data(), file.size(), &plain, &dataSize,
                                              &dataOffset));
        const Bytes body = ChunkBody(file, "fmt ");
        SampleFormat f;
        ASSERT_TRUE(DescribeSampleFormat(body.data(), body.size(), &f));
        EXPECT_EQ(c.extensible, f.extensible);
        EXPECT_EQ(c.channelMask, f.channelMask);
        EXPECT_EQ(c.line, FormatLineText(f));

        const DevicePlan plan = PlanDevice(f, DeviceChannels::FileOwn);
        SF_INFO info{};
        const Bytes expected = SecondReaderSamples(path, plan.sample, &info);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(f.channels, info.channels);
        ASSERT_EQ(f.rate, uint32_t(info.samplerate));
        const uint32_t frames = dataSize / f.blockAlign;
        ASSERT_EQ(frames, uint32_t(info.frames));
        Bytes sent(size_t{frames} * plan.frameBytes);
        ASSERT_EQ(sent.size(), ConvertForDevice(file.data() + dataOffset, frames, f, plan,
                                                sent.data()));
        EXPECT_TRUE(FirstChannels(expected, f.channels, plan.channels, plan.sampleBytes) == sent);

        // Display values of integer samples: the top 16 bits of what the second reader gives.
        if (plan.sample != DeviceSample::S32) continue;
        for (uint32_t i = 0; i < frames * f.channels; i += 7) {
            int32_t wide;
            std::memcpy(&wide, expected.data() + 4 * size_t{i}, 4);
            ASSERT_EQ(int16_t(wide >> 16),
                      DisplaySample(file.data() + dataOffset + size_t{i} * f.containerBytes, f));
        }
    }
}

}  // namespace
