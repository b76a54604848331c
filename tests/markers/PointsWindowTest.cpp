// The window's list of points as a user drives it: the panel in each language, the keys wherever
// the focus is, a marker line dragged in the view, a row gone to and its label edited, and point
// files through the file dialogs.
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

#include "app/Pickup.h"
#include "app/PointNavigation.h"
#include "shell/PointsPanel.h"
#include "tests/markers/MarkedRecording.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/UiTestSupport.h"
#include "view/ViewWidget.h"

namespace {

class PointsWindowTest : public WindowTest {
protected:
    void SetUp() override {
        ASSERT_EQ(MarkedRecording().WriteTo(Temp("take.wav")), 1);
        ASSERT_EQ(OpenFileIn(Window(), Temp("take.wav")), 1);
        Window().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    }
    // The keys as the user presses them, to the widget that has the focus.
    void Press(QWidget* focus, QKeySequence keys) {
        focus->setFocus();
        QTest::keySequence(focus, keys);
    }
    std::vector<uint64_t> Frames() {
        std::vector<uint64_t> frames;
        for (const CutPoint& point : S().points.list.points) frames.push_back(point.frame);
        return frames;
    }
    QString Cell(int row, int column) {
        QAbstractItemModel* model = Window().pointsPanel->list->model();
        return model->data(model->index(row, column)).toString();
    }
    uint64_t Divide() { return uint64_t(S().region.regionStart) + S().view.dividePoint; }
    Session& S() { return Window().session(); }
};

class PointsLanguageTest : public PointsWindowTest, public testing::WithParamInterface<Language> {
};

// The list says each point's time as the point edit does, its label, and the length of its part.
TEST_P(PointsLanguageTest, TheListShowsTimesLabelsAndLengths) {
    SpokenLanguage spoken(GetParam());
    const bool japanese = GetParam() == Language::Japanese;
    Window().pointsPanel->markersButton->click();
    QAbstractItemModel* model = Window().pointsPanel->list->model();
    const char* headers[][2] = {{"時刻", "Time"}, {"ラベル", "Label"}, {"長さ", "Length"}};
    for (int column = 0; column < 3; ++column)
        EXPECT_EQ(model->headerData(column, Qt::Horizontal).toString(),
                  headers[column][japanese ? 0 : 1]);
    ASSERT_EQ(model->rowCount(), 3);
    EXPECT_EQ(Window().statusLine->toolTip(), japanese ? "分割点を 3 個加えました" : "Points added: 3");
    const char* rows[][3] = {{"9.500", "Verse", "0:10.000"},
                             {"19.500", "Chorus", "0:10.000"},
                             {"29.500", "Outro", "0:10.500"}};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            EXPECT_EQ(Cell(row, column), rows[row][column]) << row << " " << column;
    // A file without markers says so in the status line.
    ASSERT_EQ(RiffBuilder().Format(1, 2, 8000, 16).DataFrames(8000).WriteTo(Temp("plain.wav")), 1);
    ASSERT_EQ(OpenFileIn(Window(), Temp("plain.wav")), 1);
    EXPECT_EQ(model->rowCount(), 0);
    Window().pointsPanel->markersButton->click();
    EXPECT_EQ(Window().statusLine->toolTip(),
              japanese ? "このファイルにはマーカーがありません" : "This file has no markers");
}

INSTANTIATE_TEST_SUITE_P(Languages, PointsLanguageTest, testing::ValuesIn(kBothLanguages),
                         [](const auto& info) { return std::string(LanguageName(info.param)); });

TEST_F(PointsWindowTest, KeysWorkWhereverTheFocusIsButWhereTextIsTyped) {
    MainWindow& w = Window();
    w.slider->setValue(5);
    PickupCommand(w);
    QTest::mouseClick(w.view, Qt::LeftButton, {}, QPoint(292, 40));
    const uint64_t clicked = Divide();
    Press(w.view, QKeySequence(Qt::Key_M));
    Press(w.pointEdit, QKeySequence(Qt::Key_M));
    EXPECT_EQ(Frames(), std::vector<uint64_t>{clicked}) << "an M typed into the edit is text";
    Press(w.pointsPanel->list, QKeySequence(Qt::CTRL | Qt::Key_M));
    EXPECT_EQ(Frames().size(), 4u);
    Press(w.fileButton, QKeySequence(Qt::Key_N));
    EXPECT_EQ(Divide(), kMarkers[0]);
    Press(w.view, QKeySequence(Qt::Key_N));
    EXPECT_EQ(Divide(), kMarkers[1]);
    Press(w.view, QKeySequence(Qt::Key_P));
    EXPECT_EQ(Divide(), kMarkers[0]);
    // Delete takes the selected row out; typed into an edit it deletes text.
    w.pointsPanel->Show(0);
    Press(w.timeEdit, QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Frames().size(), 4u);
    Press(w.view, QKeySequence(Qt::Key_Delete));
    EXPECT_EQ(Frames(), (std::vector<uint64_t>{kMarkers[0], kMarkers[1], kMarkers[2]}));
    Press(w.view, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Frames().size(), 4u);
    Press(w.view, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
    EXPECT_EQ(Frames().size(), 3u);
}

// A line pressed and dragged in the view takes its point along; a press off the lines is the
// click that sets the divide point.
TEST_F(PointsWindowTest, DraggingAPointsLineMovesThePoint) {
    MainWindow& w = Window();
    w.pointsPanel->markersButton->click();
    w.slider->setValue(0);
    PickupCommand(w);
    Press(w.view, QKeySequence(Qt::Key_N));
    const QPoint line(400, 200);
    ASSERT_EQ(PointRowAt(w, line.x()), 0);
    QTest::mousePress(w.view, Qt::LeftButton, {}, line);
    QTest::mouseMove(w.view, line + QPoint(30, 0));
    QTest::mouseRelease(w.view, Qt::LeftButton, {}, line + QPoint(50, 0));
    const uint64_t moved = S().points.list.points[0].frame;
    EXPECT_GT(moved, kMarkers[0]);
    EXPECT_EQ(Divide(), kMarkers[0]) << "a drag sets no divide point";
    QTest::mouseClick(w.view, Qt::LeftButton, {}, QPoint(250, 200));
    EXPECT_LT(Divide(), kMarkers[0]);
    EXPECT_EQ(S().points.list.points[0].frame, moved);
}

TEST_F(PointsWindowTest, ARowGoesToItsPointAndItsLabelIsEdited) {
    MainWindow& w = Window();
    w.pointsPanel->markersButton->click();
    QTreeView* list = w.pointsPanel->list;
    const QModelIndex third = list->model()->index(2, 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(third).center());
    EXPECT_EQ(Divide(), kMarkers[2]);
    EXPECT_EQ(w.slider->value(), 29);
    // Enter on a row goes there too.
    w.pointsPanel->Show(0);
    Press(list, QKeySequence(Qt::Key_Return));
    EXPECT_EQ(Divide(), kMarkers[0]);
    // F2 edits the selected row's label; the list takes it as one change.
    list->setCurrentIndex(list->model()->index(1, 1));
    QTest::keyClick(list, Qt::Key_F2);
    auto* editor = list->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Bridge");
    QTest::keyClick(editor, Qt::Key_Return);
    // The editor hands its text over from the event loop, and the list takes it after that.
    EXPECT_TRUE(QTest::qWaitFor([&] { return S().points.list.points[1].label == "Bridge"; }));
    EXPECT_EQ(Cell(1, 1), "Bridge");
    Press(w.view, QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Cell(1, 1), "Chorus");
}

// Exported as a label file and imported again: the same points; a file that is not one, or that
// reaches past the recording, is refused and changes nothing.
TEST_F(PointsWindowTest, PointFilesGoOutAndComeBackThroughTheFileDialogs) {
    MainWindow& w = Window();
    w.pointsPanel->markersButton->click();
    dialogs.ConfirmFileDialog(Temp("take-points.txt"));
    w.pointsPanel->exportButton->click();
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    EXPECT_TRUE(dialogs.fileDialogs[0].save);
    EXPECT_EQ(dialogs.fileDialogs[0].initial, Temp("take.txt"));
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    const std::vector<CutPoint> exported = S().points.list.points;
    for (int i = 0; i < 3; ++i) Press(w.pointsPanel->list, QKeySequence(Qt::Key_Delete));
    ASSERT_TRUE(S().points.list.points.empty());
    dialogs.ConfirmFileDialog(Temp("take-points.txt"));
    w.pointsPanel->importButton->click();
    ASSERT_EQ(S().points.list.points.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(S().points.list.points[i].frame, exported[i].frame);
        EXPECT_EQ(S().points.list.points[i].label, exported[i].label);
    }
    WriteFileBytes(Temp("bad.txt"), TextBytes("1.5\tA\nlater\n"));
    WriteFileBytes(Temp("late.txt"), TextBytes("1.5 A\n45 B\n"));
    for (const char* name : {"bad.txt", "late.txt"}) {
        dialogs.ConfirmFileDialog(Temp(name));
        w.pointsPanel->importButton->click();
    }
    ASSERT_EQ(dialogs.messageBoxes.size(), 2u);
    EXPECT_EQ(dialogs.messageBoxes[0].text,
              "分割点ファイルを読めません\nbad.txt 2 行目: この形式の行ではありません: later");
    EXPECT_EQ(dialogs.messageBoxes[1].text,
              "録音の終わりより後の分割点があります\nlate.txt 2 行目: 0:45.000");
    EXPECT_EQ(S().points.list.points.size(), 3u);
}

}  // namespace
