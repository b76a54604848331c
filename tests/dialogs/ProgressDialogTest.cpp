#include "dialogs/ProgressDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>
#include <thread>
#include <cstring>
#include <future>
#include <gtest/gtest.h>

#include "divide/DivideDialog.h"
#include "join/JoinDialog.h"
#include "platform/File.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/UiTestSupport.h"

namespace {

TEST(ProgressDialog, ShowsProgressAndTheWorkersMessageWhileUp) {
    ScriptedDialogs dialogs;
    QString labelDuringBox;
    int barDuringBox = -1;
    bool visibleDuringBox = false;
    QString ownerName;
    QWidget* modalBehind = nullptr;
    bool pathShownAsIs = false;
    dialogs.onMessageBox = [&](const MessageBoxCall& call) {
        auto* dialog = qobject_cast<QDialog*>(call.owner);
        ownerName = dialog->objectName();
        modalBehind = QApplication::activeModalWidget();
        QLabel& label = Item<QLabel>(*dialog, 1030);
        labelDuringBox = label.text();
        // A name that looks like markup is still a name: every character is drawn.
        pathShownAsIs = label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(label.text());
        barDuringBox = Item<QProgressBar>(*dialog, 1029).value();
        visibleDuringBox = dialog->isVisible();
    };
    ProgressEnd result = RunProgressDialog(nullptr, [](ProgressChannel& channel) {
        channel.Post("/rec/take1a.wav", 0);
        channel.Post("/rec/take1a.wav", 256);
        channel.Post("/rec/<b>take1b</b>.wav", 128);
        channel.ShowMessage("書けない", nullptr, MB_OK);
        channel.End(ProgressEnd::Failed);
    });
    EXPECT_EQ(result, ProgressEnd::Failed);
    ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
    const MessageBoxCall& box = dialogs.messageBoxes[0];
    EXPECT_EQ(box.text, "書けない");
    EXPECT_TRUE(box.nullCaption);
    EXPECT_EQ(ownerName, "102");
    EXPECT_EQ(modalBehind, box.owner);
    EXPECT_TRUE(visibleDuringBox);
    EXPECT_EQ(labelDuringBox, "/rec/<b>take1b</b>.wav");
    EXPECT_TRUE(pathShownAsIs);
    EXPECT_EQ(barDuringBox, 128);
}

// Given a cancel flag, the dialog has a Cancel button, and it and Escape set the flag for the
// worker, which ends the dialog; its title may say what the worker does.
TEST(ProgressDialog, ItsCancelReachesTheWorker) {
    ScriptedDialogs dialogs;
    for (bool escape : {false, true}) {
        std::atomic<bool> cancel{false};
        QString title;
        WhenModal([&](QDialog& dialog) {
            title = dialog.windowTitle();
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                Item<QPushButton>(dialog, 2).click();
        });
        const ProgressEnd end = RunProgressDialog(
            nullptr,
            [&](ProgressChannel& channel) {
                for (int i = 0; i < 500 && !cancel; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                channel.End(cancel ? ProgressEnd::Cancelled : ProgressEnd::Failed);
            },
            "/rec/take1.wav", &cancel, "無音を探しています");
        EXPECT_EQ(end, ProgressEnd::Cancelled) << escape;
        EXPECT_EQ(title, "無音を探しています");
    }
}

// Before the worker's first word the dialog already names the file it writes; a path too long
// for the label keeps its start and its file name and loses its middle.
TEST(ProgressDialog, NamesTheOutputFromTheStartAndShortensALongPath) {
    ScriptedDialogs dialogs;
    const std::string longPath = "/media/recorder/" + std::string(200, 'x') + "/take1a.wav";
    for (const std::string& path : {std::string("/rec/take1a.wav"), longPath}) {
        QString shown, tip;
        dialogs.onMessageBox = [&](const MessageBoxCall& call) {
            QLabel& label = Item<QLabel>(*qobject_cast<QDialog*>(call.owner), 1030);
            shown = label.text();
            tip = label.toolTip();
            EXPECT_LE(label.fontMetrics().horizontalAdvance(shown), label.width());
        };
        RunProgressDialog(
            nullptr,
            [](ProgressChannel& channel) {
                channel.ShowMessage("見る", nullptr, MB_OK);
                channel.End(ProgressEnd::Done);
            },
            path.c_str());
        EXPECT_EQ(tip.toStdString(), path);
        EXPECT_TRUE(shown.startsWith("/media/") || shown.toStdString() == path);
        EXPECT_TRUE(shown.endsWith("take1a.wav"));
    }
}

TEST(ProgressDialog, KeysAndCloseRequestsDoNotEndIt) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    bool stillUp = false;
    WhenModal([&](QDialog& dialog) {
        for (int key : {int(Qt::Key_Escape), int(Qt::Key_Return), int(Qt::Key_Enter)}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &press);
        }
        dialog.close();
        dialog.reject();
        stillUp = dialog.isVisible();
        release.set_value();
    });
    ProgressEnd result = RunProgressDialog(nullptr, [released](ProgressChannel& channel) {
        released.wait();
        channel.End(ProgressEnd::NotStarted);
    });
    EXPECT_TRUE(stillUp);
    EXPECT_EQ(result, ProgressEnd::NotStarted);
}

// Progress that is still queued when the dialog ends must not reach a dead dialog.
TEST(ProgressDialog, ProgressAfterTheEndIsDropped) {
    ProgressEnd result = RunProgressDialog(nullptr, [](ProgressChannel& channel) {
        channel.End(ProgressEnd::Done);
        for (int i = 0; i < 200; ++i)
            channel.Post("late", uint32_t(i));
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(result, ProgressEnd::Done);
}

// Each writer's failure is reported on the progress dialog; a divide still ends with 0 so
// that its flow reloads the document, a join with -1 so that its flow renames nothing.
TEST(ProgressDialog, WriterFailureIsReportedAndEndsAsEachFlowExpects) {
    TempDir dir;
    std::string missing = dir.File("missing.wav"), out1 = dir.File("a.wav"), out2 = dir.File("b.wav");
    char first[260], second[260];
    std::strcpy(first, out1.c_str());
    std::strcpy(second, out2.c_str());
    SplitOutput outputs[2] = {{0, 10, first, 0}, {10, 20, second, 0}};
    struct Case {
        const char* name;
        ProgressWorker worker;
        ProgressEnd result;
    } cases[] = {
        {"split", SplitWorker(missing.c_str(), outputs, false), ProgressEnd::Failed},
        {"join", JoinWorker(out1.c_str(), missing.c_str(), missing.c_str(), false),
         ProgressEnd::Failed},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        QString ownerName;
        dialogs.onMessageBox = [&](const MessageBoxCall& call) {
            if (call.owner == QApplication::activeModalWidget() && call.owner->isVisible())
                ownerName = call.owner->objectName();
        };
        EXPECT_EQ(RunProgressDialog(nullptr, c.worker), c.result);
        ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
        EXPECT_EQ(dialogs.messageBoxes[0].text,
                  "ファイルの保存に失敗しました\n元ファイルが見つかりません: " + missing);
        EXPECT_TRUE(dialogs.messageBoxes[0].nullCaption);
        EXPECT_EQ(dialogs.messageBoxes[0].flags, MB_OK);
        EXPECT_EQ(ownerName, "102");
        EXPECT_FALSE(PathExists(out1.c_str()));
    }
}

// A failure once the write had begun says what it leaves: never that saving failed when the
// change is complete, and the file whose next open finishes or undoes it.
TEST(ProgressDialog, AFailureAfterTheCommitSaysWhatItLeaves) {
    const struct {
        Aftermath aftermath;
        std::string text;
    } cases[] = {
        {Aftermath::Untouched, "ファイルの保存に失敗しました\n読み書きに失敗しました: a.wav"},
        {Aftermath::Complete,
         "変更は完了しましたが、ディスクへの書き込みを確認できませんでした\n読み書きに失敗しました: a.wav"},
        {Aftermath::Finishing,
         "変更は確定しましたが、最後まで終えられませんでした\n読み書きに失敗しました: a.wav\n"
         "次にこのファイルを開いたときに完了します: src.wav"},
        {Aftermath::Undoing,
         "ファイルの保存に失敗しました\n読み書きに失敗しました: a.wav\n"
         "元に戻しきれませんでした。次にこのファイルを開いたときに元に戻します: src.wav"},
        {Aftermath::Settling,
         "ファイルの保存に失敗しました\n読み書きに失敗しました: a.wav\n"
         "次にこのファイルを開いたときに、完了するか元に戻します: src.wav"},
    };
    for (const auto& c : cases) {
        WriteOutcome outcome;
        outcome.result = WriteResult::IoFailed;
        outcome.path = "a.wav";
        outcome.aftermath = c.aftermath;
        if (c.aftermath != Aftermath::Untouched && c.aftermath != Aftermath::Complete)
            outcome.pendingPath = "src.wav";
        EXPECT_EQ(SaveFailedText(outcome), c.text);
    }
}

// The worker holds its own copies: the caller's buffers may change once it is made.
TEST(ProgressDialog, SplitWorkerUsesTheValuesItWasMadeWith) {
    TempDir dir;
    std::string source = dir.File("s.wav");
    RiffBuilder wave;
    wave.Format(1, 2, 8000, 16).DataFrames(100);
    ASSERT_TRUE(wave.WriteTo(source));
    char first[260], second[260];
    std::strcpy(first, dir.File("a.wav").c_str());
    std::strcpy(second, dir.File("b.wav").c_str());
    SplitOutput outputs[2] = {{0, 40, first, 0}, {40, 100, second, 0}};
    ProgressWorker worker = SplitWorker(source.c_str(), outputs, false);
    std::strcpy(first, dir.File("x.wav").c_str());
    outputs[1].discard = 1;

    ScriptedDialogs dialogs;
    EXPECT_EQ(RunProgressDialog(nullptr, worker), ProgressEnd::Done);
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(ReadFileBytes(dir.File("b.wav")).size(), size_t(44 + 60 * 4));
    EXPECT_TRUE(PathExists(dir.File("a.wav").c_str()));
    EXPECT_FALSE(PathExists(dir.File("x.wav").c_str()));
}

}  // namespace
