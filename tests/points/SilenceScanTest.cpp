// The silence scan over made files: gaps just shorter and longer than the least length, at the
// ends, quiet noise at and past the threshold, several channels, float and 8-bit samples, runs
// across the scan's blocks and reads; a range, a cancel, progress and a file cut short.
#include "points/SilenceScan.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "tests/support/RiffBuilder.h"

namespace {

// A stretch of frames whose samples all hold `value` (16-bit), or, when `noise` is set,
// alternate between value and -value, so no stretch is one repeated byte.
struct Stretch {
    uint32_t frames;
    int16_t value;
};

constexpr int16_t kLoud = 20000, kAtThreshold = 103, kPastThreshold = 104;  // -50 dBFS: 103.6

std::vector<uint8_t> Samples16(const std::vector<Stretch>& stretches, uint16_t channels,
                               uint16_t loudChannel = UINT16_MAX) {
    std::vector<uint8_t> bytes;
    for (const Stretch& stretch : stretches)
        for (uint32_t i = 0; i < stretch.frames; ++i)
            for (uint16_t c = 0; c < channels; ++c) {
                const bool loudHere = loudChannel != UINT16_MAX && c == loudChannel;
                const int16_t v = int16_t((i % 2 ? 1 : -1) * (loudHere ? kLoud : stretch.value));
                bytes.push_back(uint8_t(v));
                bytes.push_back(uint8_t(uint16_t(v) >> 8));
            }
    return bytes;
}

class SilenceScan : public ::testing::Test {
protected:
    // A wave file of `samples` in the format (tag, channels, bits) at 1000 frames a second.
    SampleSource Write(const std::vector<uint8_t>& samples, uint16_t tag, uint16_t channels,
                       uint16_t bits, const std::string& name = "scan.wav") {
        const std::string path = dir_.File(name);
        RiffBuilder().Format(tag, channels, 1000, bits).Data(samples).WriteTo(path);
        WaveInfo info;
        SampleSource source;
        EXPECT_EQ(ReadWaveInfo(path.c_str(), &info), WaveReadResult::Read);
        EXPECT_TRUE(SampleSourceOf(path, info, &source));
        return source;
    }

    std::vector<uint64_t> Points(const SampleSource& source, uint64_t minFrames = 500) {
        const QuietRunScan scan =
            FindQuietRuns(source, 0, source.frames, {-50, minFrames}, nullptr, nullptr);
        EXPECT_EQ(scan.end, ScanEnd::Done);
        return GapMiddles(scan.runs, source.frames);
    }

    TempDir dir_;
};

// Gaps are maximal runs of at least the least length; each gives its middle, first + ⌊length
// ÷ 2⌋; gaps that touch the ends give none.
TEST_F(SilenceScan, GapsGiveTheirMiddles) {
    struct Case {
        const char* what;
        std::vector<Stretch> stretches;
        std::vector<uint64_t> points;
    };
    const Case cases[] = {
        {"digital silence", {{1000, kLoud}, {600, 0}, {1000, kLoud}}, {1300}},
        {"one frame short", {{1000, kLoud}, {499, 0}, {1000, kLoud}}, {}},
        {"just long enough", {{1000, kLoud}, {500, 0}, {1000, kLoud}}, {1250}},
        {"odd length", {{1000, kLoud}, {501, 0}, {1000, kLoud}}, {1250}},
        {"at the ends", {{700, 0}, {1000, kLoud}, {700, 0}}, {}},
        {"noise at the threshold", {{10, kLoud}, {800, kAtThreshold}, {10, kLoud}}, {410}},
        {"noise past it", {{10, kLoud}, {800, kPastThreshold}, {10, kLoud}}, {}},
        {"a loud frame splits it",
         {{10, kLoud}, {400, 0}, {1, kLoud}, {400, 0}, {10, kLoud}}, {}},
        {"two gaps", {{10, kLoud}, {500, 0}, {10, kLoud}, {900, 3}, {10, kLoud}}, {260, 970}},
        // Across the scan's 4,096-frame blocks and its 256 KiB reads (65,536 stereo frames).
        {"across blocks and reads",
         {{4000, kLoud}, {200, kLoud}, {70000, 0}, {3, kLoud}, {60000, 1}, {5, kLoud}},
         {4200 + 35000, 74203 + 30000}},
        {"the whole file quiet", {{3000, 0}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Points(Write(Samples16(c.stretches, 2), 1, 2, 16)), c.points) << c.what;
}

TEST_F(SilenceScan, EveryChannelMustBeQuiet) {
    const std::vector<Stretch> gap = {{1000, kLoud}, {600, 0}, {1000, kLoud}};
    for (uint16_t channels : {1, 3, 8}) {
        EXPECT_EQ(Points(Write(Samples16(gap, channels), 1, channels, 16)),
                  std::vector<uint64_t>{1300})
            << channels;
        EXPECT_TRUE(Points(Write(Samples16(gap, channels, channels - 1), 1, channels, 16)).empty())
            << channels;
    }
}

// Float: 1.0 is full scale and NaN is loud; 8-bit: silence is 128.
TEST_F(SilenceScan, FloatAndEightBitSamples) {
    const auto floats = [](std::vector<std::pair<uint32_t, float>> stretches) {
        std::vector<uint8_t> bytes;
        for (auto [frames, value] : stretches)
            for (uint32_t i = 0; i < frames; ++i) {
                uint8_t sample[4];
                std::memcpy(sample, &value, 4);
                bytes.insert(bytes.end(), sample, sample + 4);
            }
        return bytes;
    };
    EXPECT_EQ(Points(Write(floats({{100, 0.5f}, {600, 0.003f}, {100, -0.9f}}), 3, 1, 32)),
              std::vector<uint64_t>{400});
    EXPECT_TRUE(Points(Write(floats({{100, 0.5f}, {300, 0.0f}, {1, NAN}, {300, 0.0f}, {100, 1}}),
                             3, 1, 32))
                    .empty());
    std::vector<uint8_t> eight(100, 250);
    eight.insert(eight.end(), 600, 128);
    eight.insert(eight.end(), 100, 3);
    EXPECT_EQ(Points(Write(eight, 1, 1, 8)), std::vector<uint64_t>{400});
    eight[300] = 129;  // one step from silence is -48 dBFS: loud
    EXPECT_TRUE(Points(Write(eight, 1, 1, 8)).empty());
}

// A range is scanned on its own: a part of the file is wholly quiet when one run covers it, and
// the scan stops at the part's first loud frame.
TEST_F(SilenceScan, RangesAndPartsThatAreWhollyQuiet) {
    const SampleSource source =
        Write(Samples16({{1000, kLoud}, {2000, 0}, {1000, kLoud}}, 2), 1, 2, 16);
    const auto runs = [&](uint64_t first, uint64_t end, uint64_t minFrames) {
        return FindQuietRuns(source, first, end, {-50, minFrames}, nullptr, nullptr).runs;
    };
    EXPECT_EQ(runs(1200, 2900, 1700), (std::vector<FrameRun>{{1200, 1700}}));
    EXPECT_TRUE(runs(900, 2900, 2000).empty());
    EXPECT_EQ(runs(0, 4000, 1), (std::vector<FrameRun>{{1000, 2000}}));
    EXPECT_EQ(runs(2500, 9999, 100), (std::vector<FrameRun>{{2500, 500}}));
}

class Recorder : public ProgressTarget {
public:
    void Post(const char* path, uint32_t value) override {
        paths.insert(path);
        values.push_back(value);
    }
    std::set<std::string> paths;
    std::vector<uint32_t> values;
};

TEST_F(SilenceScan, ShowsProgressStopsWhenCancelledAndSaysWhenTheFileEndsEarly) {
    const SampleSource source = Write(Samples16({{200000, 0}}, 2), 1, 2, 16);
    Recorder progress;
    const QuietRunScan done = FindQuietRuns(source, 0, source.frames, {-50, 10}, &progress, nullptr);
    EXPECT_EQ(done.end, ScanEnd::Done);
    EXPECT_EQ(progress.paths, std::set<std::string>{source.path});
    EXPECT_TRUE(std::is_sorted(progress.values.begin(), progress.values.end()));
    EXPECT_GT(progress.values.size(), 3u);
    EXPECT_EQ(progress.values.back(), 256u);

    const std::atomic<bool> cancel{true};
    EXPECT_EQ(FindQuietRuns(source, 0, source.frames, {-50, 10}, nullptr, &cancel).end,
              ScanEnd::Cancelled);

    SampleSource longer = source;
    longer.frames += 1000;  // the data the file was said to hold is not all there
    const QuietRunScan cut = FindQuietRuns(longer, 0, longer.frames, {-50, 10}, nullptr, nullptr);
    EXPECT_EQ(cut.end, ScanEnd::ReadFailed);
    SampleSource missing = source;
    missing.path = dir_.File("missing.wav");
    EXPECT_EQ(FindQuietRuns(missing, 0, 10, {-50, 1}, nullptr, nullptr).end, ScanEnd::ReadFailed);
}

}  // namespace
