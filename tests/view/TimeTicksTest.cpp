#include "view/TimeTicks.h"

#include <gtest/gtest.h>

#include "view/ZoomList.h"

namespace {

constexpr int kLabelPixels = 60;

// At every zoom the box offers, the ticks chosen stand far enough apart for their labels, and
// the next shorter step would not: the view never shows two labels over each other, nor fewer
// than it has room for.
TEST(TimeTicks, LabelsNeverOverlapAtAnyZoomOfTheList) {
    for (uint32_t rate : {8000u, 11025u, 12000u, 22050u, 44056u, 44100u, 48000u, 96000u, 192000u}) {
        for (uint32_t zoom : ZoomValues(rate)) {
            SCOPED_TRACE(testing::Message() << rate << " Hz, zoom " << zoom);
            const uint32_t step = TickStepMilliseconds(zoom, kLabelPixels);
            // A view of 2,000 columns somewhere late in a long file, as the painting maps frames.
            const uint64_t base = 3600ull * rate + 12345;
            const uint64_t end = base + 2000ull * rate / zoom;
            const std::vector<uint64_t> ticks = TickFrames(rate, step, base, end);
            ASSERT_GE(ticks.size(), 2u);
            for (size_t i = 1; i < ticks.size(); ++i) {
                const int64_t from = int64_t((ticks[i - 1] - base) * zoom / rate);
                const int64_t to = int64_t((ticks[i] - base) * zoom / rate);
                ASSERT_GE(to - from, kLabelPixels) << ticks[i];
            }
            // Steps grow by at most 2.5 times: not more than that much room is given away.
            EXPECT_TRUE(step == 1 || uint64_t(step) * zoom * 2 <= (kLabelPixels + 2) * 5000ull);
        }
    }
}

TEST(TimeTicks, StepsFollowTheZoom) {
    const struct {
        uint32_t zoom, step;
    } cases[] = {{100, 1000}, {1000, 100}, {10000, 10}, {44100, 2}, {20, 5000}, {1, 120000}};
    for (const auto& c : cases) EXPECT_EQ(TickStepMilliseconds(c.zoom, kLabelPixels), c.step) << c.zoom;
}

// Ticks fall on the frame at or before their time, from the first one in the span on.
TEST(TimeTicks, FramesAreThoseOfTheStepsTimes) {
    EXPECT_EQ(TickFrames(44100, 1000, 0, 44100 * 3), (std::vector<uint64_t>{0, 44100, 88200}));
    EXPECT_EQ(TickFrames(44100, 1000, 1, 44100 * 3 + 1), (std::vector<uint64_t>{44100, 88200, 132300}));
    EXPECT_EQ(TickFrames(44100, 10, 0, 1400), (std::vector<uint64_t>{0, 441, 882, 1323}));
    EXPECT_EQ(TickFrames(8000, 1, 3, 20), (std::vector<uint64_t>{8, 16}));
    EXPECT_TRUE(TickFrames(44100, 1000, 10, 44100).empty());
}

}  // namespace
