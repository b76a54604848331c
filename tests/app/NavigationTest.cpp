// Scrolling, zooming and the click that sets the divide point, on a recording window.
#include "app/Navigation.h"

#include <algorithm>
#include <gtest/gtest.h>

#include "app/ScrollCodes.h"
#include "app/ZoomBox.h"
#include "tests/support/FakeWindow.h"
#include "view/ZoomList.h"

namespace {

// A 10.5-second region at zoom 100, 44,100 Hz: 441 frames per column; the scroll maximum of
// its 11 started seconds is 1,420 with a page of 800.
constexpr uint32_t kTenAndAHalf = 441000 + 22050;

class NavigationTest : public ::testing::Test {
protected:
    NavigationTest() { w.LoadRegion(44100, 0, kTenAndAHalf); }
    Session& S() { return w.session; }
    FakeWindow w;
};

TEST_F(NavigationTest, StepCodesMoveAndClampTheScrollPosition) {
    ASSERT_EQ(S().scroll.max, 1420);  // page 800: positions 0..620
    struct Case {
        int from;
        int code;
        int to;
    };
    const Case cases[] = {
        {300, SB_LINELEFT, 236},      {300, SB_LINERIGHT, 364}, {300, SB_PAGELEFT, 44},
        {300, SB_PAGERIGHT, 556},     {300, SB_LEFT, 284},      {300, SB_RIGHT, 316},
        {30, SB_LINELEFT, 0},         {600, SB_PAGERIGHT, 620}, {610, SB_RIGHT, 620},
        {300, SB_THUMBPOSITION, 300}, {300, SB_ENDSCROLL, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " code " << c.code);
        ScrollView(w, SB_THUMBTRACK, c.from);
        ASSERT_EQ(S().view.viewStart, uint32_t(c.from) * 441);
        ScrollView(w, c.code, 0);
        EXPECT_EQ(w.ScrollPosition(), c.to);
        EXPECT_EQ(S().view.viewStart, uint32_t(c.to) * 441);
        EXPECT_EQ(w.paints.back(), Columns::Reuse);
    }
    EXPECT_EQ(S().view.dividePoint, 0u);
}

TEST_F(NavigationTest, ARegionThatFitsTheViewDoesNotScroll) {
    FakeWindow small;
    small.LoadRegion(44100, 0, 66150);  // 1.5 s: maximum 520 below the page of 800
    for (int code : {SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT, SB_LEFT, SB_RIGHT}) {
        ScrollView(small, code, 0);
        EXPECT_EQ(small.ScrollPosition(), 0) << code;
        EXPECT_EQ(small.session.view.viewStart, 0u) << code;
    }
}

TEST_F(NavigationTest, ScrollingWaitsWhileEditPlayFollowsTheSound) {
    S().transport.state = EditPlay;
    S().transport.followPlay = true;
    ScrollView(w, SB_PAGERIGHT, 0);
    EXPECT_EQ(w.ScrollPosition(), 0);
    EXPECT_TRUE(w.paints.empty());
    S().transport.followPlay = false;
    ScrollView(w, SB_PAGERIGHT, 0);
    EXPECT_EQ(w.ScrollPosition(), 256);
    S().transport.state = Stopped;
}

// Unlike Pickup, a zoom change drops the partial last second from the scroll maximum.
TEST_F(NavigationTest, AZoomChangeKeepsViewStartAndRescalesThePosition) {
    ScrollView(w, SB_THUMBTRACK, 400);
    BuildZoomList(w);
    const auto entry = std::find(w.zoomEntries.begin(), w.zoomEntries.end(), ZoomEntryText(140));
    ASSERT_NE(entry, w.zoomEntries.end());
    w.zoomSelected = int(entry - w.zoomEntries.begin());
    ZoomChanged(w);
    EXPECT_EQ(S().view.zoom, 140u);
    EXPECT_EQ(S().view.viewStart, 400u * 441);
    EXPECT_EQ(w.ScrollPosition(), 560);
    EXPECT_EQ(S().scroll.max, 10 * 140 + 320);
    EXPECT_EQ(S().scroll.page, 800);
    EXPECT_EQ(w.paints.back(), Columns::Rebuild);
}

TEST_F(NavigationTest, AClickSetsTheDividePointToAMultipleOfFour) {
    struct Case {
        uint32_t viewStart;
        int x, y;
        uint32_t point;
        const char* text;
    };
    const Case cases[] = {
        {0, 0, 144, 0, "0.000"},
        {0, 292, 300, 44100, "1.000"},
        {1003, 192, 599, 1000, "0.023"},
        {441000, 0, 144, 441000 - 84672, "8.080"},
        {441000, 799, 200, 463048, "10.500"},  // past the end: regionLength 463,050 rounded down
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        S().view.viewStart = c.viewStart;
        S().view.playMark = 1;
        ClickView(w, c.x, c.y);
        EXPECT_EQ(S().view.dividePoint, c.point);
        EXPECT_EQ(S().view.playMark, c.point);
        EXPECT_EQ(w.pointText, c.text);
    }
}

TEST_F(NavigationTest, ClicksOutsideTheViewOrWithoutARegionSetNothing) {
    FakeWindow empty;
    ClickView(empty, 300, 300);
    EXPECT_EQ(empty.session.view.dividePoint, 0u);
    EXPECT_EQ(empty.pointText, "");
    S().view.dividePoint = 8;
    for (auto [x, y] : {std::pair{300, 143}, {800, 300}, {300, 600}, {-1, 300}})
        ClickView(w, x, y);
    EXPECT_EQ(S().view.dividePoint, 8u);
    EXPECT_TRUE(w.paints.empty());
}

}  // namespace

namespace {

// The zoom box's entry for `zoom` selected, as the wheel leaves it before ZoomAround.
void SelectZoom(FakeWindow& w, uint32_t zoom) {
    const std::vector<uint32_t> values = ZoomValues(w.session.document.rate);
    w.zoomSelected = int(std::find(values.begin(), values.end(), zoom) - values.begin());
}

int64_t ColumnOfFrame(const Session& s, int64_t frame) {
    return 192 + (frame - int64_t(s.view.viewStart)) * s.view.zoom / s.document.rate;
}

// The wheel zooms around the pointer: the frame under it stays under it, unless the divide
// point, which was in view, would leave it; then the divide point keeps its column.
TEST_F(NavigationTest, TheWheelZoomsAroundThePointerAndKeepsTheDividePointInView) {
    BuildZoomList(w);
    const struct {
        const char* what;
        uint32_t viewStart, divide, zoom;
        int pointer;
        bool keepsDivide;
    } cases[] = {
        {"in, divide out of view", 441 * 200, 0, 140, 600, false},
        {"out", 441 * 200, 441 * 300, 60, 300, false},
        {"far in, the divide would leave", 441 * 200, 441 * 250, 4900, 700, true},
        {"far in at the divide point", 441 * 200, 441 * 250, 4900, 242, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        w.LoadRegion(44100, 0, kTenAndAHalf);
        BuildZoomList(w);
        ScrollView(w, SB_THUMBTRACK, int(c.viewStart / 441));
        S().view.dividePoint = c.divide;
        const int64_t underPointer = S().view.viewStart + int64_t(c.pointer - 192) * 441;
        const int64_t divideColumn = ColumnOfFrame(S(), c.divide);
        SelectZoom(w, c.zoom);
        ZoomAround(w, c.pointer);
        EXPECT_EQ(S().view.zoom, c.zoom);
        EXPECT_EQ(S().view.viewStart, ViewStartOfPosition(uint32_t(w.ScrollPosition()), 44100, c.zoom));
        EXPECT_EQ(w.paints.back(), Columns::Rebuild);
        EXPECT_EQ(S().scroll.max, ScrollMaximum(10, c.zoom));
        if (c.keepsDivide) {
            EXPECT_NEAR(double(ColumnOfFrame(S(), c.divide)), double(divideColumn), 1);
        } else {
            EXPECT_NEAR(double(ColumnOfFrame(S(), underPointer)), double(c.pointer), 1);
        }
    }
}

}  // namespace
