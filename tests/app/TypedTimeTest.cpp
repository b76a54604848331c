// The texts typed into the time edit and the point edit, and what Enter does with them, on a
// recording window.
#include "app/PointEdit.h"
#include "app/TimeEdit.h"
#include "app/TypedTime.h"

#include <gtest/gtest.h>

#include "tests/support/FakeWindow.h"

namespace {

TEST(TypedTimeTest, SecondsAndMinutesParseOrAreRefused) {
    struct Case {
        const char* text;
        bool parses;
        uint64_t frameAt44100;  // the point edit's reading
        uint32_t second;        // the time edit's reading
    };
    const Case cases[] = {
        {"0", true, 0, 0},
        {"10769.000", true, 474912900, 10769},
        {" 1.5 ", true, 66150, 1},
        {"0.0000227", true, 1, 0},  // 1.0011 frames: rounded down
        {"12.", true, 529200, 12},
        {"", false, 0, 0},
        {"-1", false, 0, 0},
        {"1,5", false, 0, 0},
        {"1.5s", false, 0, 0},
        {"abc", false, 0, 0},
        {"1e3", false, 0, 0},
        {".5", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        uint64_t frame = 99;
        uint32_t second = 99;
        EXPECT_EQ(FrameOfSecondsText(c.text, 44100, &frame), c.parses);
        EXPECT_EQ(SecondOfTimeText(c.text, &second), c.parses);
        if (c.parses) {
            EXPECT_EQ(frame, c.frameAt44100);
            EXPECT_EQ(second, c.second);
        }
    }
    // "m:ss" is the time edit's own form; the point edit takes seconds only.
    struct TimeCase {
        const char* text;
        bool parses;
        uint32_t second;
    };
    const TimeCase times[] = {{"00:00", true, 0},   {"1:05", true, 65},  {"120:59", true, 7259},
                              {" 2:30 ", true, 150}, {"1:60", false, 0}, {"1:5", false, 0},
                              {"1:", false, 0},      {":30", false, 0},  {"1:05.5", false, 0}};
    for (const TimeCase& c : times) {
        SCOPED_TRACE(c.text);
        uint32_t second = 99;
        uint64_t frame = 0;
        EXPECT_EQ(SecondOfTimeText(c.text, &second), c.parses);
        EXPECT_FALSE(FrameOfSecondsText(c.text, 44100, &frame));
        if (c.parses) {
            EXPECT_EQ(second, c.second);
        }
    }
}

// Enter in the point edit: as a click, the point is kept in the region and rounded down to a
// multiple of 4 frames; the edit then shows where the point is.
TEST(EnterPointTest, TheTypedSecondBecomesTheDividePoint) {
    struct Case {
        const char* text;
        uint32_t point;  // region-relative
        const char* shown;
    };
    const Case cases[] = {
        {"11.5", 66148, "11.500"},    // region from 10 s: 1.5 s in, 66,150 rounded down
        {"10", 0, "10.000"},
        {"3", 0, "10.000"},           // before the region: its start
        {"99", 441000, "20.000"},     // past it: its end
        {"10.00002", 0, "10.000"},    // 0.88 frames
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeWindow w;
        w.LoadRegion(44100, 10, 441000);
        w.session.view.playMark = 7;
        EnterPoint(w, c.text);
        EXPECT_EQ(w.session.view.dividePoint, c.point);
        EXPECT_EQ(w.session.view.playMark, c.point);
        EXPECT_EQ(w.pointText, c.shown);
        EXPECT_EQ(w.paints.back(), Columns::Reuse);
    }
}

TEST(EnterPointTest, TextThatDoesNotParseOrNoRegionChangesNothing) {
    FakeWindow w;
    w.LoadRegion(44100, 0, 441000);
    w.session.view.dividePoint = 400;
    w.pointText = "1,5";
    EnterPoint(w, "1,5");
    EXPECT_EQ(w.session.view.dividePoint, 400u);
    EXPECT_EQ(w.pointText, "1,5");
    FreeChain(w.session.chain);
    EnterPoint(w, "2");
    EXPECT_EQ(w.session.view.dividePoint, 400u);
    EXPECT_TRUE(w.paints.empty());
}

// Enter in the time edit is the user's move of the slider: the thumb and the time edit follow,
// within the slider's range.
TEST(EnterTimeTest, TheSliderGoesToTheTypedSecond) {
    struct Case {
        const char* text;
        int second;
        const char* shown;
    };
    const Case cases[] = {{"1:05", 65, "01:05"}, {"30", 30, "00:30"}, {"9:59", 100, "01:40"},
                          {"oops", 12, "oops"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        FakeWindow w;
        w.session.document.rate = 44100;
        w.SetSliderMaximum(100);
        w.ShowSliderSecond(12);
        w.timeText = c.text;
        EnterTime(w, c.text);
        EXPECT_EQ(w.sliderSecond, c.second);
        EXPECT_EQ(w.timeText, c.shown);
    }
}

}  // namespace
