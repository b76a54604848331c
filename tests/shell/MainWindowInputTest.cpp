// What the window takes from the keyboard and the wheel: the focus after a click in the view,
// Enter in the time and point edits, the wheel and Ctrl + wheel, and edits that show their
// whole text.
#include <QApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTest>
#include <QWheelEvent>

#include "app/Pickup.h"
#include "tests/support/UiTestSupport.h"
#include "view/ViewWidget.h"

namespace {

class MainWindowInputTest : public WindowTest {
protected:
    // 20 s of 44,100 Hz 16-bit stereo, picked up from second 0 at the default zoom (100).
    void OpenAndPickup() {
        const std::string path = Temp("take.wav");
        ASSERT_EQ(RiffBuilder().Format(1, 2, 44100, 16).DataFrames(20 * 44100).WriteTo(path), 1);
        ASSERT_EQ(OpenFileIn(Window(), path), 1);
        PickupCommand(Window());
        ASSERT_EQ(Window().session().region.regionLength, 20u * 44100);
    }
    void Wheel(QWidget* target, int turn, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QPointF at(target->width() / 2, target->height() / 2);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, turn), Qt::NoButton,
                          modifiers, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(target, &event);
    }
    void TypeAndEnter(QLineEdit* edit, const char* text) {
        edit->setText(QString::fromUtf8(text));
        QTest::keyClick(edit, Qt::Key_Return);
    }
    Session& S() { return Window().session(); }
};

// After Pickup and a click in the view, Space must not press Pickup again (its point is 0).
TEST_F(MainWindowInputTest, AClickInTheViewTakesTheFocusFromThePickupButton) {
    OpenAndPickup();
    MainWindow& window = Window();
    window.activateWindow();
    window.pickupButton->setFocus();
    QTest::mouseClick(window.view, Qt::LeftButton, {}, QPoint(292, 10));
    ASSERT_EQ(S().view.dividePoint, 44100u);
    EXPECT_EQ(QApplication::focusWidget(), window.view);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    EXPECT_EQ(S().view.dividePoint, 44100u);
    EXPECT_EQ(window.pointEdit->text(), "1.000");
}

// A notch is the bar's line step of 64 pixels, over the view and over the bar; a half notch of
// a fine wheel waits for its other half.
TEST_F(MainWindowInputTest, TheWheelScrollsByTheLineStep) {
    OpenAndPickup();
    MainWindow& window = Window();
    struct Turn {
        QWidget* target;
        int turn;
        int position;
    };
    const Turn turns[] = {
        {window.view, -120, 64},          {window.view, -240, 192},  {window.viewScrollBar, -120, 256},
        {window.viewScrollBar, 120, 192}, {window.view, -60, 192},   {window.view, -60, 256},
        {window.view, 600, 0},
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.turn);
        Wheel(t.target, t.turn);
        EXPECT_EQ(window.ScrollPosition(), t.position);
        EXPECT_EQ(window.viewScrollBar->value(), t.position);
        EXPECT_EQ(S().view.viewStart, uint32_t(t.position) * 441);
    }
}

// Ctrl + wheel over the view picks the next or previous zoom entry and rescales the scroll bar.
TEST_F(MainWindowInputTest, CtrlWheelOverTheViewStepsThroughTheZoomEntries) {
    OpenAndPickup();
    MainWindow& window = Window();
    const int first = window.zoomBox->currentIndex();
    ASSERT_EQ(window.zoomBox->currentText(), "  100 px/秒");
    Wheel(window.view, 120, Qt::ControlModifier);
    EXPECT_EQ(window.zoomBox->currentIndex(), first + 1);
    EXPECT_EQ(S().view.zoom, 140u);
    EXPECT_EQ(S().scroll.max, ScrollMaximum(20, 140));
    Wheel(window.view, -240, Qt::ControlModifier);
    EXPECT_EQ(window.zoomBox->currentIndex(), first - 1);
    EXPECT_EQ(S().view.zoom, uint32_t(window.zoomBox->currentData().toUInt()));
    for (int i = 0; i < 30; ++i)
        Wheel(window.view, -120, Qt::ControlModifier);
    EXPECT_EQ(window.zoomBox->currentIndex(), 0);
    EXPECT_EQ(window.ScrollPosition(), 0);
}

TEST_F(MainWindowInputTest, EnterInTheEditsMovesTheSliderAndTheDividePoint) {
    OpenAndPickup();
    MainWindow& window = Window();
    TypeAndEnter(window.timeEdit, "0:07");
    EXPECT_EQ(window.slider->value(), 7);
    EXPECT_EQ(window.timeEdit->text(), "00:07");
    TypeAndEnter(window.pointEdit, "2.5");
    EXPECT_EQ(S().view.dividePoint, 110248u);  // 110,250 rounded down to a multiple of 4
    EXPECT_EQ(window.pointEdit->text(), "2.500");
    // Text that does not parse stays as typed and moves nothing.
    TypeAndEnter(window.timeEdit, "soon");
    TypeAndEnter(window.pointEdit, "2,5");
    EXPECT_EQ(window.slider->value(), 7);
    EXPECT_EQ(window.timeEdit->text(), "soon");
    EXPECT_EQ(S().view.dividePoint, 110248u);
    EXPECT_EQ(window.pointEdit->text(), "2,5");
}

// The room a line edit gives its text: its width less the frame and Qt's margin of 2 a side.
int TextRoom(const QLineEdit& edit) {
    return edit.width() - 2 * (edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth) + 2);
}

TEST_F(MainWindowInputTest, TheEditsShowLongTimesWhole) {
    MainWindow& window = Window();
    for (const char* text : {"10769.000", "536870.912", "4294967.295"}) {
        SCOPED_TRACE(text);
        window.SetPointText(text);
        EXPECT_LE(QFontMetrics(window.pointEdit->font()).horizontalAdvance(text),
                  TextRoom(*window.pointEdit));
    }
    window.SetPointText("1.000");
    EXPECT_EQ(window.pointEdit->font(), window.font());
    window.SetTimeText("1234:56");
    EXPECT_LE(QFontMetrics(window.timeEdit->font()).horizontalAdvance("1234:56"),
              TextRoom(*window.timeEdit));
}

}  // namespace
