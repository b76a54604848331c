// The overview's spans: their bounds, their values on staircase files (long, short, cut short),
// the envelope's columns, the cue points, and a stop in the middle of a build.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/File.h"
#include "tests/support/RiffBuilder.h"
#include "view/Overview.h"

namespace {

// Staircase value of channel c at frame f: its sample index, which stays below 32768 here.
int16_t Step(uint64_t frame, uint16_t channel, uint16_t channels) {
    return int16_t(frame * channels + channel);
}

OverviewJob JobFor(const std::string& path, const RiffBuilder& builder, uint64_t frames) {
    OverviewJob job{.path = path, .dataOffset = builder.DataOffset(), .frames = frames, .format = {}};
    const std::vector<uint8_t> fmt = FormatBody(builder.LastFormat());
    EXPECT_TRUE(DescribeSampleFormat(fmt.data(), fmt.size(), &job.format));
    return job;
}

void AwaitEnd(const Overview& overview) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (overview.Building() && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_FALSE(overview.Building());
}

TEST(OverviewSpans, SplitTheFramesIntoEqualSpansExactly) {
    for (uint64_t frames : {1ull, 4095ull, 4096ull, 4097ull, 10000ull, (1ull << 40) + 3}) {
        SCOPED_TRACE(frames);
        const uint32_t count = OverviewSpanCount(frames);
        EXPECT_EQ(count, std::min<uint64_t>(frames, 4096));
        EXPECT_EQ(OverviewSpanStart(0, count, frames), 0u);
        EXPECT_EQ(OverviewSpanStart(count, count, frames), frames);
        const uint64_t shortest = frames / count;
        for (uint32_t i = 0; i < count; ++i) {
            const uint64_t length = OverviewSpanStart(i + 1, count, frames) - OverviewSpanStart(i, count, frames);
            ASSERT_TRUE(length == shortest || length == shortest + 1) << "span " << i;
        }
    }
}

struct StaircaseCase {
    const char* name;
    uint16_t channels;
    uint32_t framesThere;   // frames the data chunk holds
    uint32_t framesClaimed; // frames its size field says
};

class OverviewStaircase : public ::testing::TestWithParam<StaircaseCase> {};

// Each span done holds the first and the last frame's steps of the frames it covers that the
// file holds; a file cut short ends with the span that holds its last frame.
TEST_P(OverviewStaircase, EachSpanHoldsItsFramesExtremes) {
    const StaircaseCase c = GetParam();
    TempDir temp;
    const std::string path = temp.File("stairs.wav");
    RiffBuilder builder;
    builder.Format(1, c.channels, 8000, 16).DataSizeField(c.framesClaimed * c.channels * 2)
        .DataFrames(c.framesThere);
    ASSERT_EQ(builder.WriteTo(path), 1);

    Overview overview;
    overview.Start(JobFor(path, builder, c.framesClaimed));
    AwaitEnd(overview);
    const uint32_t count = overview.SpanCount();
    ASSERT_EQ(count, std::min<uint32_t>(c.framesClaimed, 4096));
    uint32_t expectDone = 0;
    while (expectDone < count && OverviewSpanStart(expectDone, count, c.framesClaimed) < c.framesThere)
        ++expectDone;
    ASSERT_EQ(overview.SpansDone(), expectDone);
    for (uint32_t i = 0; i < expectDone; ++i) {
        const uint64_t first = OverviewSpanStart(i, count, c.framesClaimed);
        const uint64_t last = std::min<uint64_t>(OverviewSpanStart(i + 1, count, c.framesClaimed), c.framesThere) - 1;
        for (uint16_t ch = 0; ch < c.channels; ++ch) {
            ASSERT_EQ(overview.Min(i, ch), Step(first, ch, c.channels)) << "span " << i << " ch " << ch;
            ASSERT_EQ(overview.Max(i, ch), Step(last, ch, c.channels)) << "span " << i << " ch " << ch;
        }
    }
    EXPECT_EQ(overview.Columns(count).size(), expectDone);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OverviewStaircase,
    ::testing::Values(StaircaseCase{"StereoLongerThanTheSpans", 2, 10000, 10000},
                      StaircaseCase{"MonoShorterThanTheSpans", 1, 1000, 1000},
                      StaircaseCase{"StereoCutShortInsideASpan", 2, 5001, 10000},
                      StaircaseCase{"MonoCutShortBeforeTheData", 1, 0, 3000}),
    [](const auto& info) { return std::string(info.param.name); });

// Columns join the channels (lowest minimum, highest maximum) of the spans they cover; a
// strip wider than the spans repeats each span.
TEST(OverviewColumns, JoinChannelsAndSpans) {
    TempDir temp;
    const std::string path = temp.File("stairs.wav");
    RiffBuilder builder;
    builder.Format(1, 2, 8000, 16).DataFrames(10000);
    ASSERT_EQ(builder.WriteTo(path), 1);
    Overview overview;
    overview.Start(JobFor(path, builder, 10000));
    AwaitEnd(overview);

    const std::vector<EnvelopeColumn> quarters = overview.Columns(4);
    ASSERT_EQ(quarters.size(), 4u);
    for (uint32_t x = 0; x < 4; ++x) {
        const uint64_t first = OverviewSpanStart(x * 1024, 4096, 10000);
        const uint64_t last = OverviewSpanStart((x + 1) * 1024, 4096, 10000) - 1;
        EXPECT_EQ(quarters[x].min, Step(first, 0, 2)) << x;
        EXPECT_EQ(quarters[x].max, Step(last, 1, 2)) << x;
    }
    const std::vector<EnvelopeColumn> wide = overview.Columns(8192);
    ASSERT_EQ(wide.size(), 8192u);
    EXPECT_EQ(wide[8190].min, wide[8191].min);
    EXPECT_EQ(wide[8191].max, Step(9999, 1, 2));
}

std::vector<uint8_t> CueBody(const std::vector<uint32_t>& sampleOffsets) {
    std::vector<uint8_t> body(4 + 24 * sampleOffsets.size(), 0);
    auto put = [&](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) body[at + i] = uint8_t(v >> (8 * i));
    };
    put(0, uint32_t(sampleOffsets.size()));
    for (size_t i = 0; i < sampleOffsets.size(); ++i) {
        put(4 + 24 * i, uint32_t(i + 1));
        put(4 + 24 * i + 4, sampleOffsets[i]);
        put(4 + 24 * i + 20, sampleOffsets[i]);
    }
    return body;
}

// The points inside the data, in the file's order; a cue chunk whose count says more points
// than it holds gives none.
TEST(OverviewCues, AreThePointsInsideTheData) {
    TempDir temp;
    struct Case {
        const char* name;
        std::vector<uint8_t> body;
        std::vector<uint64_t> frames;
    };
    std::vector<uint8_t> lying = CueBody({10, 20});
    lying[0] = 3;
    const Case cases[] = {
        {"after the data", CueBody({700, 5, 999, 1000, 4000000000u}), {700, 5, 999}},
        {"count too large", lying, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = temp.File("cued.wav");
        RiffBuilder builder;
        builder.Format(1, 1, 8000, 16).DataFrames(1000).Chunk("cue ", c.body);
        ASSERT_EQ(builder.WriteTo(path), 1);
        Overview overview;
        overview.Start(JobFor(path, builder, 1000));
        AwaitEnd(overview);
        EXPECT_EQ(overview.CueFrames(), c.frames);
    }
}

void SlowRead() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// A stop in the middle of a build ends the worker, which lets go of the file, and keeps the
// spans done; a Clear leaves nothing to show.
TEST(OverviewStop, EndsTheWorkerAndKeepsWhatIsDone) {
    TempDir temp;
    const std::string path = temp.File("long.wav");
    RiffBuilder builder;
    const uint32_t frames = 4 << 20;  // 16 reads of 16-bit mono
    builder.Format(1, 1, 48000, 16).DataFrames(frames);
    ASSERT_EQ(builder.WriteTo(path), 1);
    SetOverviewReadHook(SlowRead);
    Overview overview;
    overview.Start(JobFor(path, builder, frames));
    while (overview.SpansDone() == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    overview.Stop();
    SetOverviewReadHook(nullptr);

    EXPECT_FALSE(overview.Building());
    const uint32_t done = overview.SpansDone();
    EXPECT_GT(done, 0u);
    EXPECT_LT(done, overview.SpanCount());
    EXPECT_TRUE(File::OpenExclusive(path.c_str(), false).IsOpen());
    const uint64_t generation = overview.Generation();
    overview.Clear();
    EXPECT_EQ(overview.SpanCount(), 0u);
    EXPECT_EQ(overview.SpansDone(), 0u);
    EXPECT_TRUE(overview.Columns(100).empty());
    EXPECT_NE(overview.Generation(), generation);
}

}  // namespace

// The strip's scale is decibels: a recording at −20 dBFS reaches two thirds of the way out
// (a linear one would reach a tenth), −60 dBFS and silence stay on the centre line.
TEST(OverviewEnvelope, ReachesAsFarAsItsLevelInDecibels) {
    const struct {
        int16_t min, max;
        double reach;
    } cases[] = {{-32768, 32767, 1.0}, {-3277, 3277, 2.0 / 3}, {-100, 3277, 2.0 / 3},
                 {-16384, 0, 1 - 6.0206 / 60},  {-33, 33, 0.0}, {0, 0, 0.0}, {-1, 0, 0.0}};
    for (const auto& c : cases)
        EXPECT_NEAR(EnvelopeReach({c.min, c.max}), c.reach, 0.002) << c.min << " " << c.max;
}
