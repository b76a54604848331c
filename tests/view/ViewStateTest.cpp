#include <gtest/gtest.h>

#include <cstring>

#include "view/ViewState.h"

TEST(ViewGeometry, LeadInCoversTheColumnsBeforeTheViewStart) {
    EXPECT_EQ(LeadIn(44100, 100), 84672u);
    EXPECT_EQ(LeadIn(44100, 44100), 192u);  // one frame per column
    EXPECT_EQ(LeadIn(12000, 63), 36571u);   // truncated
}

TEST(ViewGeometry, ScrollPositionUsesAWideProduct) {
    EXPECT_EQ(ViewStartOfPosition(0, 44100, 100), 0u);
    EXPECT_EQ(ViewStartOfPosition(1000, 44100, 100), 441000u);
    // 200,000 × 48,000 does not fit in 32 bits.
    EXPECT_EQ(ViewStartOfPosition(200000, 48000, 48000), 200000u);
    EXPECT_EQ(ViewStartOfPosition(1411520, 44100, 44100), 1411520u);
}

TEST(ViewGeometry, ScrollMaximumAddsTheTail) {
    EXPECT_EQ(ScrollMaximum(11, 100), 1420);  // a region of 10.5 s counts 11 seconds
    EXPECT_EQ(ScrollMaximum(0, 100), 320);
    EXPECT_EQ(ScrollMaximum(32, 44100), 32 * 44100 + 320);
}

TEST(ViewGeometry, PointTextIsSecondsOfTheFile) {
    struct Case {
        uint32_t frame, regionStart, rate;
        const char* text;
    } cases[] = {
        {0, 0, 44100, "0.000"},
        {0, 441000, 44100, "10.000"},
        {220721, 0, 44100, "5.005"},
        {22050, 441000, 44100, "10.500"},
        // The sum passes 2^32; it must not wrap.
        {1000000, 4294967295u, 48000, "89499.319"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatPointText(text, sizeof text, c.frame, c.regionStart, c.rate);
        EXPECT_STREQ(text, c.text) << c.frame << " + " << c.regionStart;
    }
}

TEST(ViewGeometry, PointTextStaysInsideASmallBuffer) {
    char text[8];
    std::memset(text, 'x', sizeof text);
    FormatPointText(text, 4, 441000, 0, 44100);
    EXPECT_STREQ(text, "10.");
    EXPECT_EQ(text[4], 'x');
}
