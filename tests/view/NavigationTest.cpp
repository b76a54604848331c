#include "app/Navigation.h"

#include <QTest>

#include "tests/view/PaintingFixture.h"

namespace {

// A 10.5-second region at zoom 100, 44,100 Hz: 441 frames per column.
constexpr uint32_t kTenAndAHalf = 441000 + 22050;

std::pair<int16_t, int16_t> Saw(uint32_t frame) {
    const int16_t v = int16_t((frame % 441) * 64 - 14000);
    return {v, int16_t(-v)};
}

}  // namespace

class NavigationTest : public PaintingTest {
protected:
    void LoadAndPickup(uint32_t frames) {
        Load(frames, 2, Saw);
        Pickup(0, 100);
    }
};

TEST_F(NavigationTest, ScrollMaximumCountsAPartSecondAtPickupButNotAtAZoomChange) {
    LoadAndPickup(kTenAndAHalf);
    EXPECT_EQ(S().scroll.min, 0);
    EXPECT_EQ(S().scroll.max, 1420);
    EXPECT_EQ(S().scroll.page, 800);
    ZoomChanged(Window());
    EXPECT_EQ(S().scroll.max, 1320);
    EXPECT_EQ(S().scroll.page, 800);
}

TEST_F(NavigationTest, StepCodesMoveAndClampTheScrollPosition) {
    LoadAndPickup(kTenAndAHalf);  // maximum 1,420, page 800: positions 0..620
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
        ScrollView(Window(), SB_THUMBTRACK, c.from);
        ASSERT_EQ(S().view.viewStart, uint32_t(c.from) * 441);
        ScrollView(Window(), c.code, 0);
        EXPECT_EQ(Window().ScrollPosition(), c.to);
        EXPECT_EQ(S().view.viewStart, uint32_t(c.to) * 441);
        EXPECT_EQ(Window().viewScrollBar->value(), c.to);
    }
    EXPECT_EQ(S().view.dividePoint, 0u);
}

TEST_F(NavigationTest, ARegionThatFitsTheViewDoesNotScroll) {
    LoadAndPickup(66150);  // 1.5 s: maximum 520 below the page of 800
    for (int code : {SB_LINELEFT, SB_LINERIGHT, SB_PAGELEFT, SB_PAGERIGHT, SB_LEFT, SB_RIGHT}) {
        ScrollView(Window(), code, 0);
        EXPECT_EQ(Window().ScrollPosition(), 0) << code;
        EXPECT_EQ(S().view.viewStart, 0u) << code;
    }
}

TEST_F(NavigationTest, ScrollingWaitsWhileEditPlayFollowsTheSound) {
    LoadAndPickup(kTenAndAHalf);
    S().transport.state = EditPlay;
    S().transport.followPlay = true;
    ScrollView(Window(), SB_PAGERIGHT, 0);
    EXPECT_EQ(Window().ScrollPosition(), 0);
    S().transport.followPlay = false;
    ScrollView(Window(), SB_PAGERIGHT, 0);
    EXPECT_EQ(Window().ScrollPosition(), 256);
    S().transport.state = Stopped;
}

TEST_F(NavigationTest, AZoomChangeKeepsViewStartAndRescalesThePosition) {
    LoadAndPickup(kTenAndAHalf);
    ScrollView(Window(), SB_THUMBTRACK, 400);
    SelectZoom(140);
    ZoomChanged(Window());
    EXPECT_EQ(S().view.zoom, 140u);
    EXPECT_EQ(S().view.viewStart, 400u * 441);
    EXPECT_EQ(Window().ScrollPosition(), 560);
    EXPECT_EQ(S().scroll.max, 10 * 140 + 320);
}

TEST_F(NavigationTest, AClickSetsTheDividePointToAMultipleOfFour) {
    LoadAndPickup(kTenAndAHalf);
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
        ClickView(Window(), c.x, c.y);
        EXPECT_EQ(S().view.dividePoint, c.point);
        EXPECT_EQ(S().view.playMark, c.point);
        EXPECT_EQ(Window().pointEdit->text().toStdString(), c.text);
    }
}

TEST_F(NavigationTest, ClicksOutsideTheViewOrWithoutARegionSetNothing) {
    ClickView(Window(), 300, 300);  // no region yet
    EXPECT_EQ(S().view.dividePoint, 0u);
    LoadAndPickup(kTenAndAHalf);
    S().view.dividePoint = 8;
    for (QPoint at : {QPoint(300, 143), QPoint(800, 300), QPoint(300, 600), QPoint(-1, 300)})
        ClickView(Window(), at.x(), at.y());
    EXPECT_EQ(S().view.dividePoint, 8u);
}

TEST_F(NavigationTest, ReleasingTheLeftButtonInTheViewClicks) {
    LoadAndPickup(kTenAndAHalf);
    ViewWidget* view = Window().view;
    ASSERT_EQ(view->y(), 144);
    QTest::mouseClick(view, Qt::RightButton, {}, QPoint(292, 10));
    EXPECT_EQ(S().view.dividePoint, 0u);
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(292, 10));
    EXPECT_EQ(S().view.dividePoint, 44100u);
    EXPECT_TRUE(ColumnIs(Shown(), 292, kBlack, kBelowLabels));
}
