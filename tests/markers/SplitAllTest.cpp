// "Split all" and "Find silences" in the window: the parts are the command line's, byte for byte
// and by name; its refusals keep the dialog; its choices reach the writer; a Cancel leaves
// nothing; the silences found are the engine's.
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <gtest/gtest.h>
#include <thread>

#include "app/PointEdits.h"
#include "dialogs/MetadataLine.h"
#include "markers/FindSilences.h"
#include "markers/SplitAllDialog.h"
#include "markers/SplitAllFlow.h"
#include "shell/PointsPanel.h"
#include "tests/cli/CliRunner.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/markers/MarkedRecording.h"
#include "tests/support/UiTestSupport.h"
#include "resources/Texts.h"
#include "write/BatchStaging.h"

namespace fs = std::filesystem;

namespace {

class SplitAllTest : public WindowTest {
protected:
    void SetUp() override {
        source = MarkedRecording().Bytes();
        ASSERT_EQ(WriteFileBytes(Temp("take.wav"), source), 1);
        ASSERT_EQ(OpenFileIn(Window(), Temp("take.wav")), 1);
        UseFileMarkersCommand(Window());
    }
    // The names in `folder` and their bytes.
    std::map<std::string, std::vector<uint8_t>> FilesIn(const std::string& folder) {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : fs::directory_iterator(folder))
            files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
        return files;
    }
    // What `marrowcleft-cli split --cues` writes of the source, with `more` options.
    std::map<std::string, std::vector<uint8_t>> CommandLineParts(
        std::vector<std::string> more = {}) {
        // The window holds the file open, as readers do; the command line opens it alone.
        Window().session().overview.Stop();
        Window().session().document.readHandle.Close();
        const std::string out = Temp("cli");
        fs::create_directory(out);
        std::vector<std::string> args{"split", "--cues", "--quiet", Temp("take.wav"), "-o", out};
        args.insert(args.end(), more.begin(), more.end());
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        auto parts = FilesIn(out);
        fs::remove_all(out);
        return parts;
    }
    // Runs Split all, acting on its dialog with `act` (which ends it).
    void SplitAll(std::function<void(QDialog&)> act) {
        WhenModal(std::move(act));
        SplitAllCommand(Window());
    }
    std::vector<uint8_t> source;
};

// The four parts of a recording with three markers, as the command line writes them with its
// defaults: the same names in the source's folder, the same bytes, true timecode in each.
TEST_F(SplitAllTest, WritesThePartsTheCommandLineWrites) {
    SplitAll([](QDialog& dialog) { Item<QPushButton>(dialog, ID_SPLITALL_OK).click(); });
    auto written = FilesIn(temp.Path());
    written.erase("take.wav");
    const auto expected = CommandLineParts();
    ASSERT_EQ(expected.size(), 4u);
    EXPECT_TRUE(written == expected);
    EXPECT_EQ(ReadFileBytes(Temp("take.wav")), source);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(Window().statusLine->toolTip().toStdString(),
              "take-01.wav (0:09.500)、take-02.wav (0:10.000)、take-03.wav (0:10.000)、"
              "take-04.wav (0:10.500) を書き込みました");
    EXPECT_EQ(Window().session().points.list.points.size(), 3u) << "the list stays";
}

// Its choices reach the writer: a part left out is not written, the name template names them
// (labels made safe), and "Keep metadata as it is" writes byte copies.
TEST_F(SplitAllTest, TheChosenPartsNamesAndMetadataAreWritten) {
    SplitAll([](QDialog& dialog) {
        Item<QLineEdit>(dialog, ID_SPLITALL_NAME).setText("{n} {label}");
        auto& parts = Item<QTreeWidget>(dialog, ID_SPLITALL_PARTS);
        EXPECT_EQ(parts.topLevelItem(1)->text(0), "02 Verse.wav");
        parts.topLevelItem(0)->setCheckState(0, Qt::Unchecked);
        Item<QCheckBox>(dialog, kKeepMetadataId).click();
        Item<QPushButton>(dialog, ID_SPLITALL_OK).click();
    });
    auto written = FilesIn(temp.Path());
    written.erase("take.wav");
    auto expected =
        CommandLineParts({"--name", "{n} {label}.wav", "--keep", "2,3,4", "--verbatim"});
    EXPECT_EQ(expected.count("02 Verse.wav"), 1u);
    EXPECT_TRUE(written == expected);
}

TEST_F(SplitAllTest, RefusalsSayWhyAndKeepTheDialog) {
    ASSERT_EQ(WriteFileBytes(Temp("take-03.wav"), {1, 2, 3}), 1);
    int refusals = 0;
    SplitAll([&](QDialog& dialog) {
        const auto ok = [&] { Item<QPushButton>(dialog, ID_SPLITALL_OK).click(); };
        auto& name = Item<QLineEdit>(dialog, ID_SPLITALL_NAME);
        auto& folder = Item<QLineEdit>(dialog, ID_SPLITALL_FOLDER);
        const std::string here = folder.text().toStdString();
        const struct {
            std::function<void()> change;
            std::string message;
        } cases[] = {
            {[&] { name.setText("{take}"); }, texts::kBadNameTemplate},
            {[&] { name.setText("sub/{n}"); }, texts::kBadNameTemplate},
            {[&] { name.setText("take"); },
             std::string(texts::kSameNameAsSource) + "\n" + Temp("take.wav")},
            {[&] { name.setText("x"); }, std::string(texts::kPartsShareAName) + "\n" + Temp("x.wav")},
            {[&] { name.setText("{stem}-{n}"); },
             std::string(texts::kPartExists) + "\n" + Temp("take-03.wav")},
            {[&] { folder.setText(QString::fromStdString(Temp("nowhere"))); },
             std::string(texts::CauseText(WriteResult::FolderMissing)) + "\n" + Temp("nowhere")},
        };
        for (const auto& c : cases) {
            c.change();
            ok();
            ++refusals;
            ASSERT_EQ(dialogs.messageBoxes.size(), size_t(refusals));
            EXPECT_EQ(dialogs.messageBoxes.back().text, c.message);
            EXPECT_TRUE(dialog.isVisible());
        }
        folder.setText(QString::fromStdString(here));
        Item<QCheckBox>(dialog, ID_SPLITALL_OVERWRITE).click();
        ok();
    });
    EXPECT_EQ(ReadFileBytes(Temp("take-03.wav")), CommandLineParts()["take-03.wav"]);
}

TEST_F(SplitAllTest, WithoutPointsInsideTheFileThereIsNothingToSplit) {
    ASSERT_EQ(RiffBuilder().Format(1, 2, 8000, 16).DataFrames(8000).WriteTo(Temp("plain.wav")), 1);
    ASSERT_EQ(OpenFileIn(Window(), Temp("plain.wav")), 1);
    Window().pointsPanel->splitAllButton->click();
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    EXPECT_EQ(dialogs.messageBoxes[0].text, texts::kNoPointsToSplit);
}

std::atomic<bool> gCancelled{false};

// Holds the writer before its first read-back until the user has pressed Cancel.
void WaitForCancel(const char*) {
    for (int i = 0; i < 500 && !gCancelled; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

// The progress dialog's Cancel, pressed once it is up.
void CancelWhenProgressShows() {
    QTimer::singleShot(10, [] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != "102") return CancelWhenProgressShows();
        Item<QPushButton>(*dialog, 2).click();
        gCancelled = true;
    });
}

TEST_F(SplitAllTest, CancelLeavesNothingWrittenAndTheSourceAsItWas) {
    gCancelled = false;
    SetBeforeRereadForTest(WaitForCancel);
    SplitAll([](QDialog& dialog) {
        CancelWhenProgressShows();
        Item<QPushButton>(dialog, ID_SPLITALL_OK).click();
    });
    SetBeforeRereadForTest(nullptr);
    EXPECT_TRUE(gCancelled);
    EXPECT_EQ(FilesIn(temp.Path()).size(), 1u);
    EXPECT_EQ(ReadFileBytes(Temp("take.wav")), source);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(Window().statusLine->toolTip(),
              "キャンセルしました。何も書き込んでいません。元ファイルはそのままです");
}

// The middles of the recording's three pauses, as the engine finds them, in one change; a
// threshold or length that is not one is refused in the dialog.
TEST_F(SplitAllTest, SilencesAreFoundAsTheEngineFindsThem) {
    MainWindow& w = Window();
    UndoPointsCommand(w);
    ASSERT_TRUE(w.session().points.list.points.empty());
    WhenModal([&](QDialog& dialog) {
        auto& level = Item<QLineEdit>(dialog, 1021);
        EXPECT_EQ(level.text(), "-50");
        EXPECT_EQ(Item<QLineEdit>(dialog, 1022).text(), "0.5");
        level.setText("3dB");
        Item<QPushButton>(dialog, 1).click();
        EXPECT_TRUE(dialog.isVisible());
        level.setText("-60 dB");
        Item<QLineEdit>(dialog, 1022).setText("soon");
        Item<QPushButton>(dialog, 1).click();
        Item<QLineEdit>(dialog, 1022).setText("0.75");
        Item<QPushButton>(dialog, 1).click();
    });
    w.pointsPanel->silencesButton->click();
    ASSERT_EQ(dialogs.MessageTexts(),
              (std::vector<std::string>{texts::kBadSilenceLevel, texts::kBadSilenceLength}));
    const CliRun run = RunCli({"points", Temp("take.wav"), "--silence", "--silence-below", "-60",
                               "--silence-min", "0.75", "--format", "text"});
    std::string listed;
    for (const CutPoint& point : w.session().points.list.points)
        listed += std::to_string(point.frame) + "f\n";
    EXPECT_EQ(listed, run.out);
    EXPECT_EQ(w.session().points.list.points.size(), 3u);
    EXPECT_EQ(w.session().points.list.undo.size(), 1u);
    EXPECT_EQ(w.statusLine->toolTip(), "分割点を 3 個加えました");
}

}  // namespace
