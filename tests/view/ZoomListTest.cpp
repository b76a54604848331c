#include <gtest/gtest.h>

#include "view/ZoomList.h"

namespace {

struct ZoomCase {
    uint32_t rate;
    size_t count;
    uint32_t first, defaultEntry, last;
};

class ZoomListByRate : public ::testing::TestWithParam<ZoomCase> {};

}  // namespace

TEST_P(ZoomListByRate, OffersAscendingWholeFrameScales) {
    const ZoomCase& c = GetParam();
    const std::vector<uint32_t> values = ZoomValues(c.rate);
    ASSERT_EQ(values.size(), c.count);
    EXPECT_EQ(values.front(), c.first);
    EXPECT_EQ(values[kDefaultZoomEntry], c.defaultEntry);
    EXPECT_EQ(values.back(), c.last);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_GT(values[i], 19u);
        if (i > 0) {
            EXPECT_GT(values[i], values[i - 1]);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rates, ZoomListByRate,
    ::testing::Values(ZoomCase{44100, 25, 20, 100, 44100}, ZoomCase{22050, 22, 30, 98, 22050},
                      ZoomCase{11025, 21, 21, 63, 11025}, ZoomCase{12000, 21, 21, 63, 11025},
                      ZoomCase{16000, 25, 20, 64, 16000}, ZoomCase{32000, 27, 20, 80, 32000},
                      ZoomCase{48000, 28, 24, 96, 48000}, ZoomCase{8000, 21, 20, 64, 8000}),
    [](const auto& info) { return std::to_string(info.param.rate); });

TEST(ZoomList, At44100EveryEntryIsListed) {
    const std::vector<uint32_t> expected = {20,   28,   36,   60,   84,   100,  140,  180,  196,
                                            252,  300,  420,  588,  700,  900,  980,  1260, 1764,
                                            2100, 2940, 4900, 6300, 8820, 14700, 44100};
    EXPECT_EQ(ZoomValues(44100), expected);
}

TEST(ZoomList, LowRateOffersItsOwnDivisors) {
    for (uint32_t rate : {8000u, 6000u, 7350u}) {
        const std::vector<uint32_t> values = ZoomValues(rate);
        ASSERT_FALSE(values.empty()) << rate;
        for (uint32_t v : values) EXPECT_EQ(rate % v, 0u) << rate << " / " << v;
        EXPECT_EQ(values.back(), rate);
    }
}

TEST(ZoomList, EntryTextIsRightAligned) {
    EXPECT_EQ(ZoomEntryText(100), "  100");
    EXPECT_EQ(ZoomEntryText(44100), "44100");
}

TEST(ZoomList, TextBecomesZoomCutToTheRate) {
    struct Case {
        const char* text;
        uint32_t rate, current, zoom;
    } cases[] = {
        {"  100", 44100, 1, 100},    {"44100", 44100, 1, 44100}, {"50000", 44100, 1, 44100},
        {"   20", 16000, 64, 20},    {"", 44100, 100, 100},      {"    0", 44100, 100, 100},
        {"abc", 44100, 64, 64},      {"-5", 44100, 64, 64},
        {"99999999999999999999", 44100, 1, 44100},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZoomFromText(c.text, c.rate, c.current), c.zoom) << '"' << c.text << '"';
}
