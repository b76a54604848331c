#include "view/ViewPainting.h"

#include "app/Navigation.h"

#include "tests/view/PaintingFixture.h"

namespace {

std::pair<int16_t, int16_t> Constant(int16_t left, int16_t right) { return {left, right}; }

// Full scale up and down from frame to frame: every column holds both extremes.
std::pair<int16_t, int16_t> Alternating(uint32_t frame) {
    const int16_t v = frame % 2 ? 16384 : -16384;
    return {v, v};
}

}  // namespace

TEST_F(PaintingTest, NoRegionShowsTheMenuColourAndExtractsNothing) {
    S().peakHistory.prevColumnZeroFrame = 777;
    Window().PaintView(Columns::Rebuild);
    const QImage shown = Shown();
    const QRgb menu = Window().view->palette().color(QPalette::Window).rgb();
    for (int x : {0, 191, 192, 799})
        EXPECT_TRUE(ColumnIs(shown, x, menu)) << x;
    EXPECT_EQ(S().peakHistory.prevColumnZeroFrame, 777u);
}

TEST_F(PaintingTest, AfterPickupTheRegionStartsAtColumn192) {
    Load(441000 + 22050, 2, Alternating);
    Pickup(0, 100);
    QImage shown = Shown();
    for (int x = 0; x < 192; ++x)
        ASSERT_TRUE(ColumnIs(shown, x, kWhite)) << x;
    // The divide point is the region's first frame too: its line covers the dotted one.
    EXPECT_TRUE(ColumnIs(shown, 192, kBlack, kBelowLabels));
    EXPECT_FALSE(RowsOf(shown, 300, kWaveform).empty());
    EXPECT_EQ(FullColumns(Picture(), kBlack, kBelowLabels), std::vector<int>{0});

    // With the divide point a second further on, the dotted start line shows, and the labels.
    S().view.dividePoint = S().view.playMark = 44100;
    Window().PaintView(Columns::Reuse);
    shown = Shown();
    // Between the two bands (rows 172..284) nothing but the dotted line is drawn.
    int dots = 0, blanks = 0;
    for (int y = 172; y < 285; ++y) {
        dots += shown.pixel(192, y) == kStartLine;
        blanks += shown.pixel(192, y) == kWhite;
    }
    EXPECT_EQ(dots + blanks, 113);
    EXPECT_GT(dots, 113 / 4);
    EXPECT_GT(blanks, 113 / 4);
    EXPECT_TRUE(ColumnIs(shown, 292, kBlack, kBelowLabels));
    auto hasText = [&](int from) {
        for (int x = from; x < from + 40; ++x)
            for (int y = 0; y < 14; ++y)
                if (shown.pixel(x, y) == kBlack) return true;
        return false;
    };
    EXPECT_TRUE(hasText(193));
    EXPECT_TRUE(hasText(293));
}

TEST_F(PaintingTest, MarksAreDrawnOnlyWhereTheyAreVisible) {
    Load(441000 * 2, 2, Alternating);  // 20 s
    Pickup(0, 100);
    struct Case {
        uint32_t divide, mark;
        std::vector<int> black, red;
    };
    // viewStart 441,000: lead = leadIn = 84,672, so frame p lies at (p - 356,328) * 100 / 44,100.
    const Case cases[] = {
        {400000, 400000, {99}, {}},   // a mark on the divide point is not drawn
        {300000, 300000, {}, {}},     // more than leadIn before the view start
        {400000, 450000, {99}, {212}},
        {441000, 300000, {192}, {}},
        {441000 + 800 * 441, 441000 + 800 * 441 + 1, {}, {}},  // beyond the right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divide);
        S().view.viewStart = 441000;
        S().view.dividePoint = c.divide;
        S().view.playMark = c.mark;
        Window().PaintView(Columns::Reuse);
        EXPECT_EQ(FullColumns(Picture(), kBlack), c.black);
        EXPECT_EQ(FullColumns(Picture(), kRed), c.red);
    }
}

TEST_F(PaintingTest, FewFramesPerColumnDrawLinesManyDrawBars) {
    Load(88200, 2, Alternating);
    Pickup(0, 100);
    struct Case {
        uint32_t zoom;  // at 44,100 Hz
        bool bars;
    };
    // 21, 17, 16 and 15 frames per column.
    for (const Case c : {Case{2100, true}, Case{2500, true}, Case{2700, false}, Case{2940, false}}) {
        SCOPED_TRACE(c.zoom);
        S().view.zoom = c.zoom;
        Window().PaintView(Columns::Rebuild);
        // A bar fills the column from the minimum to the maximum; a line joins the extremes of
        // larger magnitude (the maximum on a tie) and leaves the centre row free.
        const std::vector<int> rows = RowsOf(Picture(), 400, kWaveform, kBelowLabels);
        ASSERT_FALSE(rows.empty());
        if (c.bars) {
            EXPECT_EQ(rows.front(), 114 - 57);
            EXPECT_EQ(rows.size(), 2u * (171 - 57 + 1)) << "rows 57..171 and 285..399";
        } else {
            EXPECT_EQ(rows, (std::vector<int>{171, 399}));
        }
    }
}

TEST_F(PaintingTest, ValuesMapToRowsAroundTheQuarterLines) {
    struct Case {
        uint16_t channels;
        int16_t left, right;
        std::vector<int> rows;
    };
    // Height 456: q = 114; channel 1 centred on row 114, channel 2 on row 342.
    const Case cases[] = {
        {2, 16384, -16384, {171, 285}},
        {2, 32767, 0, {228, 342}},
        {1, 16384, 0, {171, 342}},  // mono: a flat line on row 3q
        {2, -32768, 0, {342}},      // the negative limit is data too: row 0, above the labels' edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.left);
        Load(88200, c.channels, [&](uint32_t) { return Constant(c.left, c.right); });
        Pickup(0, 100);
        ASSERT_EQ(Picture().height(), 456);
        EXPECT_EQ(RowsOf(Picture(), 100, kWaveform, kBelowLabels), c.rows);
    }
}

TEST_F(PaintingTest, ColumnsAfterTheRegionStayWhite) {
    Load(66150, 2, Alternating);  // 1.5 s: 150 columns at zoom 100
    Pickup(0, 100);
    EXPECT_FALSE(RowsOf(Picture(), 149, kWaveform).empty());
    const QImage shown = Shown();
    for (int x = 192 + 150; x < shown.width(); ++x)
        ASSERT_TRUE(ColumnIs(shown, x, kWhite, kBelowLabels)) << x;
}

TEST_F(PaintingTest, AViewWithoutRoomDrawsNothingAndComesBackAtFullSize) {
    Load(88200, 2, Alternating);
    Pickup(0, 100);
    MainWindow& w = Window();
    // A minimised window: width 0 and height 0 - 144.
    EXPECT_EQ(ResizeView(w.session().peaks, w.session().surface, 0, -144), 0);
    EXPECT_EQ(w.ViewWidth(), 0);
    EXPECT_FALSE(S().surface.IsMade());
    w.PaintView(Columns::Rebuild);
    ScrollView(w, SB_LINERIGHT, 0);

    EXPECT_EQ(ResizeView(w.session().peaks, w.session().surface, 800, 456), 1);
    EXPECT_EQ(w.ViewWidth(), 800);
    ASSERT_EQ(S().peaks.peakWidth, 800);
    for (int i = 0; i < 800; ++i)
        ASSERT_EQ(S().peaks.Min(0)[i] | S().peaks.Max(0)[i] | S().peaks.Min(1)[i] | S().peaks.Max(1)[i], 0);
    w.PaintView(Columns::Rebuild);
    EXPECT_FALSE(RowsOf(Picture(), 100, kWaveform).empty());

    DestroyViewResources(w.session().peaks, w.session().surface);
    DestroyViewResources(w.session().peaks, w.session().surface);
    EXPECT_EQ(CreateViewResources(w.session().peaks, w.session().surface, 800, 456), 1);
}

// Along the top, a tick and its time each second at zoom 100 (100 columns apart), left out
// where its label would cover the divide point's; each lane's channel name at its top left.
TEST_F(PaintingTest, TimeTicksAndChannelNamesAnnotateTheView) {
    const QRgb tick = Surface16(qRgb(0x40, 0x40, 0x40));
    Load(441000 + 22050, 2, Alternating);
    Pickup(0, 100);  // the region's first frame at column 192
    const auto tickAt = [&](const QImage& shown, int x) {
        for (int y = 0; y < 5; ++y)
            if (shown.pixel(x, y) != tick) return false;
        return true;
    };
    const auto inks = [&](const QImage& shown, QRect box) {
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                if (shown.pixel(x, y) == tick) return true;
        return false;
    };
    S().view.dividePoint = S().view.playMark = 77175;  // 0:01.750, column 367
    Window().PaintView(Columns::Reuse);
    QImage shown = Shown();
    EXPECT_TRUE(tickAt(shown, 292));
    EXPECT_TRUE(inks(shown, QRect(294, 0, 40, 13)));  // "0:01.000"
    EXPECT_FALSE(tickAt(shown, 392));  // its label would run into the divide point's
    EXPECT_TRUE(tickAt(shown, 492));
    // The divide point at 0:02.000 itself: its label stands there, the tick's does not.
    S().view.dividePoint = S().view.playMark = 88200;  // column 392
    Window().PaintView(Columns::Reuse);
    shown = Shown();
    EXPECT_TRUE(tickAt(shown, 292));
    EXPECT_FALSE(tickAt(shown, 392));
    EXPECT_TRUE(inks(shown, QRect(194, 14, 12, 14)));   // "L", below the start's label
    EXPECT_TRUE(inks(shown, QRect(194, 228, 12, 14)));  // "R", at the top of its band
}
