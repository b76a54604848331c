// The program used as a user would: open, pick up, click, divide; and divide then join back.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

#include "divide/DivideDialog.h"
#include "platform/File.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/dialogs/WaveParts.h"
#include "tests/support/UiTestSupport.h"
#include "view/TimeText.h"
#include "view/ViewWidget.h"

namespace {

constexpr uint32_t kRate = 8000;
constexpr uint32_t kFrames = 40 * kRate + 123;  // longer than a region, not whole seconds

class RoadTest : public WindowTest {};

TEST_F(RoadTest, OneDivisionFromOpeningToBothParts) {
    SourceWave source = WriteSource(Temp("take1.wav"), kFrames, 11, kRate);
    MainWindow& window = Window();
    ASSERT_EQ(OpenFileIn(window, Temp("take1.wav")), 1);
    window.slider->setValue(5);
    QTest::mouseClick(window.pickupButton, Qt::LeftButton);
    Session& session = window.session();
    ASSERT_GT(session.chain.count, 0);
    ASSERT_EQ(session.region.regionStart, 5 * kRate);
    QTest::mouseClick(window.view, Qt::LeftButton, Qt::NoModifier, QPoint(300, 40));
    const uint32_t divide = session.region.regionStart + session.view.dividePoint;
    ASSERT_GT(session.view.dividePoint, 0u);

    WhenModal([](QDialog& dialog) { Item<QPushButton>(dialog, 1).click(); });
    QTest::mouseClick(window.divideButton, Qt::LeftButton);

    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(ReadFileBytes(Temp("take1a.wav")), Part(source, 0, divide));
    EXPECT_EQ(ReadFileBytes(Temp("take1b.wav")), Part(source, divide, kFrames));
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), source.bytes);
    // Reopened where the user was: the region, the slider and the view as they were; the old
    // point is gone from the point edit, and the status line names what was written.
    EXPECT_TRUE(session.document.IsOpen());
    EXPECT_GT(session.chain.count, 0);
    EXPECT_EQ(session.region.regionStart, 5 * kRate);
    EXPECT_EQ(window.slider->value(), 5);
    EXPECT_EQ(window.pointEdit->text(), "");
    EXPECT_EQ(session.view.playMark, session.view.dividePoint);
    char first[32], second[32];
    FormatTimeText(first, sizeof first, divide, kRate);
    FormatTimeText(second, sizeof second, kFrames - divide, kRate);
    EXPECT_EQ(window.statusLine->toolTip().toStdString(),
              std::string("take1a.wav (") + first + ")、take1b.wav (" + second + ") を書き込みました");
}

// Cutting in place and extending in place, then the same through new files: each time the
// joined parts are the source again, byte for byte.
TEST_F(RoadTest, DivideThenJoinGivesTheSourceBack) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace);
        SourceWave source = WriteSource(Temp("take1.wav"), kFrames, 12, kRate);
        MainWindow& window = Window();
        ASSERT_EQ(OpenFileIn(window, Temp("take1.wav")), 1);
        window.session().region.regionStart = 3 * kRate;
        window.session().view.dividePoint = 2468;
        WhenModal([&](QDialog& dialog) {
            if (inPlace)
                Item<QCheckBox>(dialog, 1031).click();
            Item<QPushButton>(dialog, 1).click();
        });
        DivideCommand(window);
        ASSERT_EQ(OpenFileIn(window, Temp("take1a.wav")), 1);

        WhenModal([&](QDialog& dialog) {
            if (inPlace)
                Item<QCheckBox>(dialog, 1031).click();
            Item<QLineEdit>(dialog, 1024).setText("whole");
            Item<QPushButton>(dialog, 1).click();
        });
        DropFiles(window, {QString::fromStdString(Temp("take1b.wav"))}, {200, 300},
                  Qt::ControlModifier);
        EXPECT_TRUE(dialogs.messageBoxes.empty());
        EXPECT_EQ(ReadFileBytes(Temp("whole.wav")), source.bytes);
        EXPECT_EQ(PathExists(Temp("take1a.wav").c_str()), !inPlace);
        DeletePath(Temp("whole.wav").c_str());
        DeletePath(Temp("take1a.wav").c_str());
        DeletePath(Temp("take1b.wav").c_str());
    }
}

}  // namespace
