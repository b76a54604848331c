// The wiring of navigation in the window: the scroll maximum Pickup sets and the click that
// reaches the handler. The handlers themselves are tested on a recording window (tests/app).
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
