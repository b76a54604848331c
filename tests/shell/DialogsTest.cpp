// The real message boxes and file dialogs behind platform/Dialogs, answered as a user would.
#include <QAbstractButton>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/Dialogs.h"
#include "tests/support/UiTestSupport.h"

namespace {

TEST(DialogsTest, MessageBoxesShowTheirButtonsAndReportTheOneClicked) {
    struct Case {
        unsigned flags;
        QMessageBox::StandardButton click;
        int answer;
        QMessageBox::Icon icon;
    };
    const Case cases[] = {
        {MB_OK, QMessageBox::Ok, IDOK, QMessageBox::NoIcon},
        {MB_ICONEXCLAMATION, QMessageBox::Ok, IDOK, QMessageBox::Warning},
        {MB_OKCANCEL | MB_ICONQUESTION, QMessageBox::Cancel, IDCANCEL, QMessageBox::Question},
        {MB_OKCANCEL, QMessageBox::Ok, IDOK, QMessageBox::NoIcon},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Yes, IDYES, QMessageBox::Question},
        {MB_YESNO, QMessageBox::No, IDNO, QMessageBox::NoIcon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        QString caption;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        AnswerNextModal([&](QDialog* dialog) {
            auto* box = qobject_cast<QMessageBox*>(dialog);
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            icon = box->icon();
            ASSERT_NE(box->button(c.click), nullptr);
            box->button(c.click)->click();
        });
        EXPECT_EQ(ShowMessageBox(nullptr, "テキスト", nullptr, c.flags), c.answer);
        EXPECT_EQ(caption, "エラー");
        EXPECT_EQ(icon, c.icon);
    }
    AnswerNextModal([](QDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "確認");
        dialog->reject();  // Escape on a yes/no box
    });
    EXPECT_EQ(ShowMessageBox(nullptr, "text", "確認", MB_YESNO), IDNO);
}

class FileDialogTest : public ::testing::Test {
protected:
    TempDir temp;
    char buffer[kPathBufferBytes] = {};

    FileDialogRequest Request(char* out, size_t size) {
        FileDialogRequest request;
        request.buffer = out;
        request.bufferSize = size;
        request.filterName = "Wavファイル";
        request.filterPattern = "*.wav";
        request.flags = OFN_HIDEREADONLY;
        return request;
    }
};

TEST_F(FileDialogTest, OpenDialogStartsAtTheGivenFileAndReturnsTheChosenPath) {
    ASSERT_EQ(WriteFileBytes(temp.File("old.wav"), {1}), 1);
    std::snprintf(buffer, sizeof buffer, "%s", temp.File("old.wav").c_str());
    const std::string chosen = temp.File("not there yet.wav");
    AnswerNextModal([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), QStringList{"Wavファイル (*.wav)"});
        EXPECT_EQ(files->selectedFiles().value(0).toStdString(), temp.File("old.wav"));
        files->selectFile(QString::fromStdString(chosen));
        dialog->accept();  // QFileDialog::accept, through the public base
    });
    EXPECT_EQ(ShowOpenFileDialog(Request(buffer, sizeof buffer)), 1);
    EXPECT_STREQ(buffer, chosen.c_str());
    EXPECT_EQ(LastDialogError(), 0u);

    AnswerNextModal([](QDialog* dialog) { dialog->reject(); });
    EXPECT_EQ(ShowOpenFileDialog(Request(buffer, sizeof buffer)), 0);
    EXPECT_EQ(LastDialogError(), 0u);
    EXPECT_STREQ(buffer, chosen.c_str());
}

// A folder is picked by choosing any file in it, so "*.*" must offer files without a dot too.
TEST_F(FileDialogTest, EveryFileFilterOffersNamesWithoutADot) {
    FileDialogRequest request = Request(buffer, sizeof buffer);
    request.filterName = "フォルダ";
    request.filterPattern = "*.*";
    AnswerNextModal([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        EXPECT_EQ(files->nameFilters(), QStringList{"フォルダ (*)"});
        dialog->reject();
    });
    EXPECT_EQ(ShowOpenFileDialog(request), 0);
}

TEST_F(FileDialogTest, APathLongerThanTheBufferIsAnErrorNotACut) {
    char small[16] = {};
    AnswerNextModal([&](QDialog* dialog) {
        auto* files = qobject_cast<QFileDialog*>(dialog);
        ASSERT_NE(files, nullptr);
        files->selectFile(QString::fromStdString(temp.File("long enough name.wav")));
        dialog->accept();  // QFileDialog::accept, through the public base
    });
    EXPECT_EQ(ShowOpenFileDialog(Request(small, sizeof small)), 0);
    EXPECT_EQ(LastDialogError(), FNERR_BUFFERTOOSMALL);
    EXPECT_STREQ(small, "");
}

TEST_F(FileDialogTest, SaveDialogAsksBeforeOverwritingOnlyWhenTold) {
    for (unsigned flags : {0u, OFN_OVERWRITEPROMPT}) {
        SCOPED_TRACE(flags);
        FileDialogRequest request = Request(buffer, sizeof buffer);
        request.flags = flags;
        request.title = "保存";
        request.defaultExtension = "wav";
        AnswerNextModal([&](QDialog* dialog) {
            auto* files = qobject_cast<QFileDialog*>(dialog);
            ASSERT_NE(files, nullptr);
            EXPECT_EQ(files->windowTitle(), "保存");
            EXPECT_EQ(files->acceptMode(), QFileDialog::AcceptSave);
            EXPECT_EQ(files->defaultSuffix(), "wav");
            EXPECT_EQ(files->testOption(QFileDialog::DontConfirmOverwrite), flags == 0);
            dialog->reject();
        });
        EXPECT_EQ(ShowSaveFileDialog(request), 0);
    }
}

TEST(ScriptedDialogsTest, RecordsCallsAndAnswersInOrder) {
    ScriptedDialogs dialogs;
    dialogs.AnswerMessageBox(IDCANCEL);
    EXPECT_EQ(ShowMessageBox(nullptr, "a", nullptr, MB_OKCANCEL), IDCANCEL);
    EXPECT_EQ(ShowMessageBox(nullptr, "b", "c", MB_YESNO), IDYES);
    ASSERT_EQ(dialogs.messageBoxes.size(), 2u);
    EXPECT_TRUE(dialogs.messageBoxes[0].nullCaption);
    EXPECT_EQ(dialogs.messageBoxes[1].caption, "c");

    char buffer[kPathBufferBytes] = "start.wav";
    FileDialogRequest request;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    EXPECT_EQ(ShowSaveFileDialog(request), 0);  // an empty queue cancels
    dialogs.ConfirmFileDialog("/x/chosen.wav");
    EXPECT_EQ(ShowOpenFileDialog(request), 1);
    EXPECT_STREQ(buffer, "/x/chosen.wav");
    ASSERT_EQ(dialogs.fileDialogs.size(), 2u);
    EXPECT_TRUE(dialogs.fileDialogs[0].save);
    EXPECT_EQ(dialogs.fileDialogs[1].initial, "start.wav");
}

}  // namespace
