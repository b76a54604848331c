#include <gtest/gtest.h>

#include "points/PointText.h"

namespace {

struct PointCase {
    const char* text;
    uint32_t rate;
    uint64_t frame;
};

// Exact floors, including decimals where a product in binary floating point falls just below
// the integer (0.35 × 44100 is 15434.999… in doubles) and more decimals than a double holds.
TEST(Points, TurnTimesAndFramesIntoTheFrameAtOrBefore) {
    const PointCase cases[] = {
        {"83.5", 44100, 3682350},
        {"1:23.456", 48000, 4005888},
        {"1:02:03.25", 44100, 164195325},
        {"123456f", 44100, 123456},
        {"123456f", 8000, 123456},
        {"0f", 44100, 0},
        {"0.35", 44100, 15435},
        {"0.009", 48000, 432},
        {"1.001", 32000, 32032},
        {"1:23.456789", 44100, 3680444},
        {"0.0001", 44100, 4},
        {"0.99999999999999999999999", 44100, 44099},
        {"59:59", 48000, 172752000},
        {"100:00.5", 48000, 288024000},
        {"7", 44100, 308700},
        {"1.5", 4294967295u, 6442450942},
    };
    for (const PointCase& c : cases) {
        const std::optional<PointText> point = ParsePoint(c.text);
        ASSERT_TRUE(point) << c.text;
        EXPECT_EQ(point->Frames(c.rate), std::optional<uint64_t>(c.frame)) << c.text;
    }
}

TEST(Points, RefuseMalformedText) {
    for (const char* text : {"",
                             "f",
                             "ff",
                             "1.2f",
                             "-1",
                             "+1",
                             " 1",
                             "1 ",
                             "1e3",
                             "abc",
                             ".5",
                             "5.",
                             "1..2",
                             "1:60",
                             "1:5",
                             "1:005",
                             "1:2:03",
                             "1:05:5",
                             "1:00:60",
                             "1:00:00:00",
                             ":30",
                             "1:",
                             "1:60.0",
                             "1,2",
                             "99999999999999999999",
                             "99999999999999999999f"})
        EXPECT_FALSE(ParsePoint(text)) << '"' << text << '"';
}

TEST(Points, FramesPastSixtyFourBitsAreNothing) {
    const std::optional<PointText> point = ParsePoint("18446744073709551615");
    ASSERT_TRUE(point);
    EXPECT_FALSE(point->Frames(2));
    EXPECT_EQ(point->Frames(1), std::optional<uint64_t>(18446744073709551615ull));
}

TEST(Points, ListsSplitAtCommasAndRefuseEmptyItems) {
    const std::optional<std::vector<PointText>> points = ParsePointList("1,2:00,300f");
    ASSERT_TRUE(points);
    ASSERT_EQ(points->size(), 3u);
    EXPECT_EQ((*points)[1].Frames(10), std::optional<uint64_t>(1200));
    EXPECT_EQ((*points)[2].spelled, "300f");
    for (const char* text : {"", ",", "1,", ",1", "1,,2", "1,x"})
        EXPECT_FALSE(ParsePointList(text)) << '"' << text << '"';
}

// Times read from files go to the nearest frame, halves up; least lengths up. Exact products
// (1.5 s at 48 kHz) are the same frame every way.
TEST(Points, RoundToTheNearestFrameOrUp) {
    struct Case {
        const char* text;
        uint32_t rate;
        uint64_t down, nearest, up;
    };
    const Case cases[] = {
        {"3.493333", 48000, 167679, 167680, 167680},  // 167679.984
        {"1.5", 48000, 72000, 72000, 72000},
        {"0.0000104", 48000, 0, 0, 1},                // 0.4992 of a frame
        {"0.0000105", 48000, 0, 1, 1},                // 0.504
        {"0.5", 3, 1, 2, 2},                          // exactly half: up
        {"0.99999999999999999999", 44100, 44099, 44100, 44100},
        {"2", 44100, 88200, 88200, 88200},
        {"17f", 44100, 17, 17, 17},
    };
    for (const Case& c : cases) {
        const std::optional<PointText> point = ParsePoint(c.text);
        ASSERT_TRUE(point) << c.text;
        EXPECT_EQ(point->Frames(c.rate, Rounding::Down), std::optional<uint64_t>(c.down)) << c.text;
        EXPECT_EQ(point->Frames(c.rate, Rounding::Nearest), std::optional<uint64_t>(c.nearest))
            << c.text;
        EXPECT_EQ(point->Frames(c.rate, Rounding::Up), std::optional<uint64_t>(c.up)) << c.text;
    }
}

// A threshold as the command line and the silence dialog take it: 0 dBFS or below, "dB" allowed.
TEST(ParseDecibels, LevelsAtOrBelowFullScale) {
    const struct {
        const char* text;
        std::optional<double> level;
    } cases[] = {{"-50", -50.0}, {"-50dB", -50.0}, {"-12.5 dB", -12.5}, {"0", 0.0},
                 {"-60db", -60.0}, {"", std::nullopt}, {"5", std::nullopt},
                 {"-50 dBFS", std::nullopt}, {"dB", std::nullopt}, {"- 50", std::nullopt},
                 {"nan", std::nullopt}, {"-inf", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(ParseDecibels(c.text), c.level) << c.text;
}

}  // namespace
