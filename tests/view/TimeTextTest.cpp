#include <gtest/gtest.h>

#include "view/TimeText.h"

TEST(TimeText, MinutesSecondsAndTruncatedMilliseconds) {
    struct Case {
        uint32_t frame, rate;
        const char* text;
    } cases[] = {
        {0, 44100, "0:00.000"},
        {220721, 44100, "0:05.005"},
        {2736405, 44100, "1:02.050"},   // 62.05 s
        {441000, 44100, "0:10.000"},
        {2645999, 44100, "0:59.999"},   // one frame before the minute
        {2646000, 44100, "1:00.000"},
        // t × 1000 passes 2^32: the arithmetic must be wide.
        {4294967295u, 48000, "1491:18.485"},
        {4294967295u, 44100, "1623:11.548"},
    };
    for (const Case& c : cases) {
        char text[32];
        FormatTimeText(text, sizeof text, c.frame, c.rate);
        EXPECT_STREQ(text, c.text) << c.frame << " at " << c.rate;
    }
}
