// The main window: its controls, the band's texts, the minimum width, the dispatch of commands,
// and how the slider and the view scroll bar hand their moves to the handlers.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSet>

#include "dialogs/WriteFlow.h"
#include "shell/PointsPanel.h"
#include "tests/support/SampleFormats.h"
#include "tests/support/UiTestSupport.h"
#include "view/ViewWidget.h"
#include "wave/FormatLine.h"

namespace {

class MainWindowTest : public WindowTest {
protected:
    // A 44,100 Hz 16-bit stereo file of `seconds` (whole) seconds, opened.
    void OpenSeconds(uint32_t seconds) {
        const std::string path = Temp("take.wav");
        ASSERT_EQ(RiffBuilder().Format(1, 2, 44100, 16).DataFrames(seconds * 44100).WriteTo(path), 1);
        ASSERT_EQ(OpenFileIn(Window(), path), 1);
    }
};

class MainWindowLanguageTest : public WindowTest, public testing::WithParamInterface<Language> {};

// Every control in its place, with its text in the window's language.
TEST_P(MainWindowLanguageTest, ControlsHaveTheirIdsTextsAndPlaces) {
    SpokenLanguage spoken(GetParam());
    struct Expected {
        const char* name;
        const char* japanese;  // null: not a button or an edit
        const char* english;
        QRect geometry;
        bool visible;
    };
    const Expected controls[] = {
        {"slider", nullptr, nullptr, {0, 32, 800, 32}, true},
        {"1", "FILE", "Open", {10, 6, 64, 24}, true},
        {"2", "FPLAY", "Play", {96, 64, 64, 24}, true},
        {"8", "EPLAY", "Check", {96, 94, 48, 24}, true},
        {"9", "S", "S", {144, 94, 16, 24}, true},
        {"3", "STOP", "Stop", {176, 68, 64, 48}, true},
        {"4", "Pickup", "Pick up", {336, 64, 64, 24}, true},
        {"100", "00:00", "00:00", {256, 64, 64, 24}, true},
        {"102", "", "", {256, 94, 64, 24}, true},
        {"10", "ZoomSet", "ZoomSet", {416, 64, 64, 24}, false},
        {"12", nullptr, nullptr, {416, 94, 112, 24}, true},
        {"11", "Divide", "Divide", {336, 94, 64, 24}, true},
        {"1000", nullptr, nullptr, {0, 128, 800, 16}, true},
        {"view", nullptr, nullptr, {0, 144, 800, 456}, true},
        {"status", nullptr, nullptr, {336, 6, 454, 24}, true},
        // The points' panel under the view: the list, and its buttons in rows of two.
        {"pointsPanel", nullptr, nullptr, {0, 600, 800, 120}, true},
        {"points", nullptr, nullptr, {4, 4, 520, 112}, true},
        {"addPoint", "分割点を追加", "Add point", {528, 4, 132, 24}, true},
        {"useMarkers", "マーカーを使う", "Use file markers", {664, 4, 132, 24}, true},
        {"findSilences", "無音を探す…", "Find silences…", {528, 32, 132, 24}, true},
        {"importPoints", "読み込み…", "Import…", {664, 32, 132, 24}, true},
        {"exportPoints", "書き出し…", "Export…", {528, 60, 132, 24}, true},
        {"splitAll", "すべて分割…", "Split all…", {664, 60, 132, 24}, true},
    };
    MainWindow& window = Window();
    ASSERT_EQ(window.size(), QSize(800, 720));
    for (const Expected& c : controls) {
        SCOPED_TRACE(c.name);
        auto* widget = window.findChild<QWidget*>(c.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), c.geometry);
        EXPECT_EQ(widget->isVisible(), c.visible);
        const char* text = GetParam() == Language::Japanese ? c.japanese : c.english;
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            EXPECT_EQ(button->text().toStdString(), text);
            // The whole text is drawn: none is cut by its button's edges.
            EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()), button->width() - 8);
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            EXPECT_EQ(edit->text().toStdString(), text);
        }
    }
    EXPECT_EQ(window.windowTitle(), "Marrowcleft");
    EXPECT_TRUE(window.acceptDrops());
    EXPECT_FALSE(window.windowIcon().isNull());
    EXPECT_FALSE(window.zoomBox->isEditable());
    EXPECT_EQ(window.slider->tickInterval(), 60);
    EXPECT_EQ(window.slider->pageStep(), 5);
}

// The zoom box says its unit, and the largest entry fits; a divide's status line in the
// window's language.
TEST_P(MainWindowLanguageTest, ZoomUnitAndStatusLineSpeakTheLanguage) {
    SpokenLanguage spoken(GetParam());
    const bool japanese = GetParam() == Language::Japanese;
    MainWindow& window = Window();
    const std::string path = Temp("take.wav");
    ASSERT_EQ(RiffBuilder().Format(1, 1, 768000, 16).DataFrames(768000).WriteTo(path), 1);
    ASSERT_EQ(OpenFileIn(window, path), 1);
    window.zoomBox->setCurrentIndex(window.zoomBox->count() - 1);
    EXPECT_EQ(window.zoomBox->currentText().toStdString(),
              japanese ? "768000 px/秒" : "768000 px/s");
    EXPECT_EQ(window.ZoomText(), "768000");
    EXPECT_LE(window.zoomBox->minimumSizeHint().width(), window.zoomBox->width());
    window.ShowStatus(WrittenText({{"/rec/take1a.wav", 66150}, {"/rec/take1b.wav", 22050}}, 44100).c_str());
    EXPECT_EQ(window.statusLine->text().toStdString(),
              japanese ? "take1a.wav (0:01.500)、take1b.wav (0:00.500) を書き込みました"
                       : "Wrote take1a.wav (0:01.500) and take1b.wav (0:00.500)");
}

INSTANTIATE_TEST_SUITE_P(Languages, MainWindowLanguageTest, testing::ValuesIn(kBothLanguages),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

// The dropped list keeps to the box's 100 pixels instead of covering the view.
TEST_F(MainWindowTest, TheZoomListDropsAShortScrolledList) {
    OpenSeconds(1);
    QComboBox* box = Window().zoomBox;
    ASSERT_EQ(box->count(), 25);
    box->showPopup();
    QWidget* list = box->view()->window();
    EXPECT_TRUE(list->isVisible());
    EXPECT_LE(list->height(), 6 * box->view()->sizeHintForRow(0));
    box->hidePopup();
}

TEST_F(MainWindowTest, StopIsPressedAtStartAndTheTransportButtonsExcludeEachOther) {
    MainWindow& window = Window();
    EXPECT_TRUE(window.stopButton->isChecked());
    EXPECT_FALSE(window.fplayButton->isChecked());
    EXPECT_FALSE(window.eplayButton->isChecked());
    window.fplayButton->setChecked(true);
    EXPECT_FALSE(window.stopButton->isChecked());
    window.PressStop();
    EXPECT_TRUE(window.stopButton->isChecked());
    EXPECT_FALSE(window.fplayButton->isChecked());
}

TEST_F(MainWindowTest, RefusesToBecomeNarrowerThan640AndFollowsAResize) {
    MainWindow& window = Window();
    window.resize(500, 400);
    // The outer width, frame included, is what stays at 640.
    EXPECT_EQ(window.frameGeometry().width(), 640);
    window.resize(1000, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(window.slider->geometry(), QRect(0, 32, 1000, 32));
    EXPECT_EQ(window.viewScrollBar->geometry(), QRect(0, 128, 1000, 16));
    EXPECT_EQ(window.view->geometry(), QRect(0, 144, 1000, 436));
    EXPECT_EQ(window.pointsPanel->geometry(), QRect(0, 580, 1000, 120));
    EXPECT_EQ(window.session().scroll.page, 1000);
}

TEST(BandTextTest, FormatLineAndTotal) {
    struct Case {
        SampleFormat format;
        uint32_t totalFrames;
        const char* formatLine;
        const char* total;
    };
    const Case cases[] = {
        {SampleFormat{}, 0, "1Hz 0bit none", "Total 0:00"},
        {PlainFormat(1, 1, 44100, 16), 44100 * 59 + 44099, "44100Hz 16bit mono", "Total 0:59"},
        {PlainFormat(1, 2, 44100, 16), 44100u * 3725, "44100Hz 16bit stereo", "Total 62:05"},
        {PlainFormat(1, 6, 48000, 8), 48000 * 60, "48000Hz 8bit 6 ch", "Total 1:00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatLineText(c.format), c.formatLine);
        EXPECT_EQ(TotalText(c.totalFrames, c.format.rate), c.total);
    }
}

TEST_F(MainWindowTest, TheBandShowsTheFormatLine) {
    MainWindow& window = Window();
    const QImage band = window.grab(QRect(80, 10, 160, 16)).toImage();
    const QRgb background = band.pixel(band.width() - 1, band.height() - 1);
    QSet<QRgb> colours;
    for (int y = 0; y < band.height(); ++y)
        for (int x = 0; x < band.width(); ++x)
            colours.insert(band.pixel(x, y));
    EXPECT_GT(colours.size(), 1) << "nothing drawn on " << std::hex << background;
}

TEST_F(MainWindowTest, CommandsWithoutAFunctionDoNothing) {
    OpenSeconds(3);
    MainWindow& window = Window();
    window.slider->setValue(2);
    for (int id : {0, 5, 6, 7, 10, 100, 102, 1000}) {
        SCOPED_TRACE(id);
        window.Command(id);
        EXPECT_EQ(window.windowTitle(), "Marrowcleft take.wav");
        EXPECT_EQ(window.slider->value(), 2);
        EXPECT_TRUE(window.stopButton->isChecked());
        EXPECT_EQ(window.session().transport.state, Stopped);
        for (int timer = 1; timer <= kTimerCount; ++timer)
            EXPECT_FALSE(window.TimerRunning(TimerId(timer)));
    }
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_TRUE(dialogs.fileDialogs.empty());
}

TEST_F(MainWindowTest, DivideWithoutARegionDoesNothing) {
    OpenSeconds(3);
    Window().Command(ID_DIVIDE);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_TRUE(dialogs.fileDialogs.empty());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// The slider's handler reads the slider's value as its position: every move must have brought
// the value along before it runs (the time edit shows what the handler read).
TEST_F(MainWindowTest, SliderMovesReachTheHandlerWithTheNewPosition) {
    OpenSeconds(200);
    MainWindow& window = Window();
    ASSERT_EQ(window.slider->maximum(), 200);
    struct Step {
        QAbstractSlider::SliderAction action;
        const char* time;
    };
    const Step steps[] = {
        {QAbstractSlider::SliderPageStepAdd, "00:05"},   {QAbstractSlider::SliderSingleStepAdd, "00:06"},
        {QAbstractSlider::SliderToMaximum, "03:20"},     {QAbstractSlider::SliderPageStepSub, "03:15"},
        {QAbstractSlider::SliderSingleStepSub, "03:14"}, {QAbstractSlider::SliderToMinimum, "00:00"},
    };
    for (const Step& step : steps) {
        window.slider->triggerAction(step.action);
        EXPECT_EQ(window.timeEdit->text().toStdString(), step.time);
    }
    // A drag reports the tracked position; the release hands over the final one.
    window.slider->setSliderDown(true);
    window.slider->setSliderPosition(90);
    EXPECT_EQ(window.timeEdit->text().toStdString(), "01:30");
    window.slider->setSliderDown(false);
    EXPECT_EQ(window.slider->value(), 90);
    EXPECT_EQ(window.timeEdit->text().toStdString(), "01:30");
}

TEST_F(MainWindowTest, ScrollBarKeepsItsPositionInsideTheRange) {
    MainWindow& window = Window();
    struct Case {
        int min, max, page, pos;
        int expectedPos, barMaximum;
    };
    const Case cases[] = {
        {0, 1000, 800, 500, 201, 201},   // the last page ends at max
        {0, 1000, 800, -5, 0, 201},
        {0, 1000, 0, 1000, 1000, 1000},  // no page: every position up to max
        {0, 500, 800, 300, 0, 0},        // a page wider than the range
        {0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pos);
        window.SetScrollRange(c.min, c.max, c.page, c.pos);
        EXPECT_EQ(window.ScrollPosition(), c.expectedPos);
        EXPECT_EQ(window.viewScrollBar->value(), c.expectedPos);
        EXPECT_EQ(window.viewScrollBar->maximum(), c.barMaximum);
    }
    window.SetScrollRange(0, 1000, 100, 850);
    window.SetScrollPage(400);
    EXPECT_EQ(window.ScrollPosition(), 601);
}

// The bar stands where the view's handler put it, not where Qt's own step would have.
TEST_F(MainWindowTest, ScrollBarActionsGoThroughTheViewHandler) {
    MainWindow& window = Window();
    window.SetScrollRange(0, 3000, 800, 0);
    window.viewScrollBar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(window.ScrollPosition(), 256);
    EXPECT_EQ(window.viewScrollBar->value(), 256);
    window.viewScrollBar->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(window.ScrollPosition(), 320);
    window.viewScrollBar->triggerAction(QAbstractSlider::SliderToMinimum);
    EXPECT_EQ(window.ScrollPosition(), 304);
    EXPECT_EQ(window.viewScrollBar->value(), 304);
    // A value set without an action (the bar's "Scroll here") moves nothing.
    window.viewScrollBar->setValue(1000);
    EXPECT_EQ(window.ScrollPosition(), 304);
    EXPECT_EQ(window.viewScrollBar->value(), 304);
    EXPECT_EQ(window.viewScrollBar->sliderPosition(), 304);
}

// A step repaints the bar only around the thumb's ends: after each, the window must show the
// bar as Qt paints a fresh one standing at the same place.
TEST_F(MainWindowTest, ScrollBarAfterStepsLooksAsAFreshlyPaintedBar) {
    MainWindow& window = Window();
    window.SetScrollRange(0, 3000, 800, 0);
    QCoreApplication::processEvents();
    QScrollBar* bar = window.viewScrollBar;
    const QRect place = bar->geometry();
    const QAbstractSlider::SliderAction steps[] = {
        QAbstractSlider::SliderSingleStepAdd, QAbstractSlider::SliderSingleStepAdd,
        QAbstractSlider::SliderPageStepAdd,   QAbstractSlider::SliderSingleStepSub,
        QAbstractSlider::SliderToMaximum,     QAbstractSlider::SliderToMinimum,
    };
    for (QAbstractSlider::SliderAction step : steps) {
        bar->triggerAction(step);
        QCoreApplication::processEvents();
        QScrollBar fresh(Qt::Horizontal);
        fresh.setRange(bar->minimum(), bar->maximum());
        fresh.setPageStep(bar->pageStep());
        fresh.setValue(bar->value());
        fresh.resize(place.size());
        // Drawn away from the image's edges, as in the window: the style's lines come out
        // differently where the image cuts them.
        constexpr int kMargin = 8;
        QImage drawn(place.size() + QSize(2 * kMargin, 2 * kMargin), QImage::Format_RGB32);
        drawn.fill(fresh.palette().color(QPalette::Window));
        fresh.render(&drawn, QPoint(kMargin, kMargin));
        const QImage expected = drawn.copy(QRect(QPoint(kMargin, kMargin), place.size()));
        const QImage shown = window.screen()
                                 ->grabWindow(window.winId(), place.x(), place.y(), place.width(),
                                              place.height())
                                 .toImage()
                                 .convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(shown, expected) << "value " << bar->value();
    }
}

TEST_F(MainWindowTest, ClosingReleasesTheDocumentAndTheOutput) {
    OpenSeconds(3);
    MainWindow& window = Window();
    for (int timer = 1; timer <= kTimerCount; ++timer)
        window.StartTimer(TimerId(timer), 100);
    window.close();
    // The window object outlives its close; no timer may tick into what was released.
    for (int timer = 1; timer <= kTimerCount; ++timer)
        EXPECT_FALSE(window.TimerRunning(TimerId(timer))) << timer;
    EXPECT_FALSE(window.session().document.IsOpen());
    EXPECT_EQ(window.session().ring.device, nullptr);
}

}  // namespace
