#include "join/JoinDialog.h"

#include <QCheckBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>

#include "platform/File.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/dialogs/WaveParts.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/UiTestSupport.h"
#include "view/ViewWidget.h"

namespace {

constexpr uint32_t kFirstFrames = 24000, kSecondFrames = 6000;

void Type(QDialog& dialog, int id, const std::string& text) {
    Item<QLineEdit>(dialog, id).setText(QString::fromStdString(text));
}
void Click(QDialog& dialog, int id) { Item<QAbstractButton>(dialog, id).click(); }

class JoinTest : public WindowTest {
protected:
    void SetUp() override {
        first = WriteSource(Temp("take1.wav"), kFirstFrames, 1);
        second = WriteSource(Temp("other.wav"), kSecondFrames, 2);
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
    }

    // Ctrl-drops `path` at `point`; `act` works the join dialog when one comes.
    void CtrlDrop(const std::string& path, std::function<void(QDialog&)> act,
                  QPoint point = {300, 200}) {
        if (act)
            WhenModal(act);
        DropFiles(Window(), {QString::fromStdString(path)}, point, Qt::ControlModifier);
    }

    // Ctrl-drops `path`; true when a dialog came up (it is then cancelled).
    bool DialogComesFor(const std::string& path) {
        bool came = false;
        QTimer::singleShot(0, [&] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                came = true;
                dialog->done(-1);
            }
        });
        DropFiles(Window(), {QString::fromStdString(path)}, {300, 200}, Qt::ControlModifier);
        QCoreApplication::processEvents();
        return came;
    }

    Document& Doc() { return Window().session().document; }

    SourceWave first, second;
};

TEST_F(JoinTest, DialogAtTheDropPointShowsBothInputs) {
    QPoint at, expected;
    CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), "110");
        EXPECT_EQ(ItemText(dialog, 1021), Temp("take1.wav"));
        EXPECT_EQ(ItemText(dialog, 1022), Temp("other.wav"));
        EXPECT_EQ(ItemText(dialog, 1023), Temp(""));
        EXPECT_EQ(ItemText(dialog, 1024), "take1-joined.wav");
        EXPECT_TRUE(Item<QCheckBox>(dialog, 1031).isEnabled());
        at = dialog.frameGeometry().topLeft();
        expected = Window().frameGeometry().topLeft() + QPoint(300 - dialog.width() / 2, 200);
        Click(dialog, 2);
    });
    EXPECT_EQ(at, expected);
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
    EXPECT_TRUE(Doc().IsOpen());
}

// The proposed name is free, so that the join needs no question; taken names get a number.
TEST_F(JoinTest, TheProposedNameIsOneNoFileHas) {
    for (const char* expected : {"take1-joined.wav", "take1-joined-2.wav", "take1-joined-3.wav"}) {
        std::string proposed;
        CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
            proposed = ItemText(dialog, 1024);
            Click(dialog, 1);
        });
        EXPECT_EQ(proposed, expected);
        EXPECT_TRUE(dialogs.messageBoxes.empty());
        EXPECT_TRUE(PathExists(Temp(expected).c_str()));
    }
}

TEST_F(JoinTest, OptionsDecideWhereTheJoinGoesAndWhatIsOpenAfterwards) {
    struct Case {
        bool overwrite;
        const char* name;  // typed in the name edit
        const char* joinedAt;
        bool firstStays;   // take1.wav still there, unchanged or joined
        bool documentOpen;
    } cases[] = {
        {false, "joined", "joined.wav", true, true},
        {false, "old.WAV", "old.WAV", true, true},  // exists: the question is answered Yes
        {true, "take1.wav", "take1.wav", true, true},
        {true, "moved", "moved.wav", false, false},
        {true, "old.WAV", "old.WAV", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first = WriteSource(Temp("take1.wav"), kFirstFrames, 1);
        WriteFileBytes(Temp("old.WAV"), {9});
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
        dialogs.messageBoxes.clear();
        CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
            if (c.overwrite)
                Click(dialog, 1031);
            Type(dialog, 1024, c.name);
            Click(dialog, 1);
        });
        EXPECT_EQ(ReadFileBytes(Temp(c.joinedAt)), Joined(first, second));
        EXPECT_EQ(ReadFileBytes(Temp("other.wav")), second.bytes);
        if (std::string(c.joinedAt) != "take1.wav") {
            EXPECT_EQ(PathExists(Temp("take1.wav").c_str()), c.firstStays);
            if (c.firstStays) {
                EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
            }
        }
        bool asked = std::string(c.name) == "old.WAV";
        ASSERT_EQ(dialogs.messageBoxes.size(), asked ? 1u : 0u);
        if (asked) {
            EXPECT_EQ(dialogs.messageBoxes[0].text, "出力ファイルは既に存在しますが上書きしますか？");
            EXPECT_EQ(dialogs.messageBoxes[0].caption, "出力ファイル");
            EXPECT_EQ(dialogs.messageBoxes[0].flags, MB_YESNO);
        }
        EXPECT_EQ(Doc().IsOpen(), c.documentOpen);
        if (c.documentOpen) {
            EXPECT_EQ(std::string(Doc().path), Temp("take1.wav"));
        } else {
            EXPECT_EQ(Window().windowTitle(), "Marrowcleft");
        }
    }
}

// After a join into a new file the first file is reopened with its region as it was; after one
// that took the first file away the region is gone, and the view must not go on showing it.
TEST_F(JoinTest, TheViewStaysWithTheFirstFileOrGoesWithIt) {
    for (bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite);
        first = WriteSource(Temp("take1.wav"), kFirstFrames, 1);
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
        Window().Command(ID_PICKUP);
        ASSERT_GT(Window().session().chain.count, 0);
        const QColor menu = Window().view->palette().color(QPalette::Window);
        ASSERT_NE(Window().view->grab().toImage().pixelColor(300, 100), menu);
        CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
            if (overwrite)
                Click(dialog, 1031);
            Type(dialog, 1024, "moved");
            Click(dialog, 1);
        });
        ASSERT_EQ(Doc().IsOpen(), !overwrite);
        QImage shown = Window().view->grab().toImage();
        int others = 0;
        for (int y = 0; y < shown.height(); y += 7)
            for (int x = 0; x < shown.width(); x += 7)
                others += shown.pixelColor(x, y) != menu;
        EXPECT_EQ(others == 0, overwrite);
        EXPECT_EQ(Window().session().chain.count > 0, !overwrite);
    }
}

// Each refusal keeps the dialog open with the user's input; the cancel after it changes nothing.
TEST_F(JoinTest, RefusalsKeepTheDialogAndCancelChangesNothing) {
    WriteFileBytes(Temp("old.wav"), {9});
    std::string longFolder = Temp(std::string(250 - Temp("").size(), 'f') + "/");
    struct Case {
        const char* what;
        bool overwrite;
        std::string folder, name;
        int answer;
        const char* text;
    } cases[] = {
        {"second file", false, Temp(""), "other", IDOK, "結合元と同じファイル名は使えません"},
        {"second file in place, spelt another way", true, Temp("") + "./", "other.wav", IDOK,
         "結合元と同じファイル名は使えません"},
        {"first file as a new file", false, Temp(""), "take1", IDOK, "結合元と同じファイル名は使えません"},
        {"existing output declined", false, Temp(""), "old", IDNO, "出力ファイルは既に存在しますが上書きしますか？"},
        {"too long", false, longFolder, "namelong1", IDOK, "ファイルのフルパス名が長すぎます"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messageBoxes.clear();
        dialogs.AnswerMessageBox(c.answer);
        bool stayed = false;
        CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
            if (c.overwrite)
                Click(dialog, 1031);
            // The folder edit is read-only to the user; a long folder comes from the save dialog.
            Type(dialog, 1023, c.folder);
            Type(dialog, 1024, c.name);
            Click(dialog, 1);
            stayed = dialog.isVisible() && ItemText(dialog, 1024) == c.name &&
                     ItemText(dialog, 1023) == c.folder;
            Click(dialog, 2);
        });
        EXPECT_TRUE(stayed);
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
        EXPECT_EQ(ReadFileBytes(Temp("other.wav")), second.bytes);
        EXPECT_EQ(ReadFileBytes(Temp("old.wav")), std::vector<uint8_t>{9});
        EXPECT_TRUE(Doc().IsOpen());
    }
}

// The line names what the join updates, and "keep metadata as it is" is off unless checked.
TEST_F(JoinTest, TheMetadataChoiceIsOffUntilCheckedAndGoesWithTheJob) {
    RiffBuilder()
        .Format(1, 2, 8000, 16)
        .DataFrames(kSecondFrames)
        .Chunk("cue ", CueBody({PointAt(1, 100)}))
        .WriteTo(Temp("marked.wav"));
    struct Case {
        const char* second;
        bool check;
        const char* line;
        bool enabled, fixMetadata;
    } cases[] = {
        {"marked.wav", false, "マーカーを結合ファイルで更新します", true, true},
        {"marked.wav", true, "マーカーを結合ファイルで更新します", true, false},
        {"other.wav", false, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.second << c.check);
        JoinJob job;
        const std::string secondPath = Temp(c.second);
        job.secondPath = secondPath.c_str();
        WhenModal([&](QDialog& dialog) {
            EXPECT_EQ(ItemText(dialog, 1037), c.line);
            EXPECT_EQ(Item<QCheckBox>(dialog, 1038).isEnabled(), c.enabled);
            EXPECT_FALSE(Item<QCheckBox>(dialog, 1038).isChecked());
            if (c.check) Click(dialog, 1038);
            Type(dialog, 1024, "joined");
            Click(dialog, 1);
        });
        EXPECT_EQ(RunJoinDialog(nullptr, Doc(), job), 0);
        EXPECT_EQ(job.fixMetadata, c.fixMetadata);
    }
}

// The joined file counts all its samples in its fact chunk, unless the user keeps the metadata
// as it is: then it is a byte copy of the first file's chunks around both files' samples.
TEST_F(JoinTest, TheJoinedFileCountsItsSamplesUnlessKeptAsItIs) {
    for (const char* name : {"first.wav", "second.wav"})
        RiffBuilder()
            .Format(1, 2, 8000, 16)
            .Chunk("fact", FactBody(name[0] == 'f' ? kFirstFrames : kSecondFrames))
            .DataFrames(name[0] == 'f' ? kFirstFrames : kSecondFrames)
            .WriteTo(Temp(name));
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept as it is" : "made true");
        ASSERT_EQ(OpenFileIn(Window(), Temp("first.wav")), 1);
        CtrlDrop(Temp("second.wav"), [&](QDialog& dialog) {
            if (keep) Click(dialog, 1038);
            Type(dialog, 1024, keep ? "kept" : "fixed");
            Click(dialog, 1);
        });
        EXPECT_EQ(SampleCountOf(FirstBodyOf(Temp(keep ? "kept.wav" : "fixed.wav"), "fact")),
                  keep ? kFirstFrames : kFirstFrames + kSecondFrames);
    }
}

TEST_F(JoinTest, ExtensionIsAppendedOnlyWhenMissing) {
    std::string folder256 = Temp(std::string(251 - Temp("").size(), 'g') + "/");
    struct Case {
        std::string folder, name, output;
    } cases[] = {
        {Temp(""), "joined", Temp("joined.wav")},
        {Temp(""), "joined.Wav", Temp("joined.Wav")},
        {Temp("a.b/"), "joined", Temp("a.b/joined.wav")},
        {folder256, "four", folder256 + "four"},  // 256 characters: used as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.output);
        JoinJob job;
        std::string secondPath = Temp("other.wav");
        job.secondPath = secondPath.c_str();
        WhenModal([&](QDialog& dialog) {
            Type(dialog, 1023, c.folder);
            Type(dialog, 1024, c.name);
            Click(dialog, 1036);
            Click(dialog, 1);
        });
        EXPECT_EQ(RunJoinDialog(nullptr, Doc(), job), 0);
        EXPECT_EQ(std::string(job.outputPath), c.output);
        EXPECT_TRUE(job.deleteSecond);
        EXPECT_FALSE(job.joinOverwrite);
    }
    EXPECT_EQ(folder256.size() + 4, 256u);
}

TEST_F(JoinTest, ChooseButtonFillsFolderAndNameOrSaysWhy) {
    struct Case {
        FileDialogAnswer answer;
        const char *folder, *name, *message;
    } cases[] = {
        {{1, "/else/where/out.wav", 0}, "/else/where/", "out.wav", nullptr},
        {{0, "", 0}, "/start/", "n.wav", nullptr},
        {{0, "", FNERR_BUFFERTOOSMALL}, "/start/", "n.wav", "ファイルのフルパス名が長すぎます"},
        {{0, "", 0x3002}, "/start/", "n.wav", "何らかのエラーが発生しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        dialogs.messageBoxes.clear();
        dialogs.fileDialogs.clear();
        dialogs.fileDialogAnswers.push_back(c.answer);
        CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
            Type(dialog, 1023, "/start/");
            Type(dialog, 1024, "n.wav");
            Click(dialog, 1025);
            EXPECT_EQ(ItemText(dialog, 1023), c.folder);
            EXPECT_EQ(ItemText(dialog, 1024), c.name);
            Click(dialog, 2);
        });
        ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
        const FileDialogCall& call = dialogs.fileDialogs[0];
        EXPECT_TRUE(call.save);
        EXPECT_EQ(call.initial, "/start/n.wav");
        EXPECT_EQ(call.filterName, "Wavファイル");
        EXPECT_EQ(call.filterPattern, "*.wav");
        EXPECT_EQ(call.title, "結合ファイル名");
        EXPECT_EQ(call.defaultExtension, "wav");
        EXPECT_EQ(call.flags, OFN_OVERWRITEPROMPT);
        EXPECT_EQ(dialogs.MessageTexts(),
                  c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    }
}

TEST_F(JoinTest, FormatMismatchOffersToOpenTheDroppedFile) {
    RiffBuilder mono;
    mono.Format(1, 1, 8000, 16).DataFrames(100);
    mono.WriteTo(Temp("mono.wav"));
    for (int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
        dialogs.messageBoxes.clear();
        dialogs.AnswerMessageBox(answer);
        EXPECT_FALSE(DialogComesFor(Temp("mono.wav")));
        ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
        const MessageBoxCall& box = dialogs.messageBoxes[0];
        EXPECT_EQ(box.text, "フォーマットが異なるので結合できません。\nこのファイルを開きますか？");
        EXPECT_EQ(box.caption, "結合不可");
        EXPECT_EQ(box.flags, MB_ICONQUESTION | MB_YESNO);
        EXPECT_EQ(box.owner, &Window());
        EXPECT_EQ(std::string(Doc().path), Temp(answer == IDYES ? "mono.wav" : "take1.wav"));
        EXPECT_TRUE(Doc().IsOpen());
    }
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
}

// The drop check compares what the samples mean: a longer fmt body of the same format joins,
// another byte rate or an extensible body of the same rate and width does not.
TEST_F(JoinTest, FormatCheckComparesWhatTheSamplesMean) {
    struct Case {
        const char* what;
        RiffBuilder file;
        bool joins;
    };
    Case cases[] = {
        {"18-byte fmt", RiffBuilder().Format(1, 2, 8000, 16, 18), true},
        {"another byte rate", RiffBuilder().FormatRaw(WaveFormat{1, 2, 8000, 8000 * 4 + 1, 4, 16}),
         false},
        {"extensible", RiffBuilder().FormatExtensible(1, 2, 8000, 16, 16, 3), false},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.file.DataFrames(100).WriteTo(Temp("second.wav"));
        dialogs.messageBoxes.clear();
        dialogs.AnswerMessageBox(IDNO);
        EXPECT_EQ(DialogComesFor(Temp("second.wav")), c.joins);
        EXPECT_EQ(dialogs.messageBoxes.size(), c.joins ? 0u : 1u);
    }
}

TEST_F(JoinTest, OnlyWaveNamesAndReadableFilesGetTheDialog) {
    std::vector<uint8_t> bytes = ReadFileBytes(Temp("other.wav"));
    WriteFileBytes(Temp("LOUD.WAV"), bytes);
    WriteFileBytes(Temp("x.wav.bak"), bytes);
    WriteFileBytes(Temp("junk.wav"), {'R', 'I', 'F', 'F'});
    EXPECT_TRUE(DialogComesFor(Temp("LOUD.WAV")));
    EXPECT_FALSE(DialogComesFor(Temp("x.wav.bak")));
    EXPECT_FALSE(DialogComesFor(Temp("junk.wav")));
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(std::string(Doc().path), Temp("take1.wav"));
}

// The same format passes the drop check; the writer then refuses a data chunk that claims more
// than the file holds, and nothing is renamed or deleted. A running play was stopped before the
// write.
TEST_F(JoinTest, WriterRefusalIsShownAndNothingIsRenamedOrDeleted) {
    RiffBuilder odd;
    odd.Format(1, 2, 8000, 16).DataSizeField(100 * 4 + 1000).DataFrames(100);
    odd.WriteTo(Temp("odd.wav"));
    std::vector<uint8_t> oddBytes = ReadFileBytes(Temp("odd.wav"));
    Window().Command(ID_FPLAY);
    ASSERT_TRUE(Window().TimerRunning(TimerId::FileRefill));
    bool playing = true;
    dialogs.onMessageBox = [&](const MessageBoxCall&) {
        playing = Window().TimerRunning(TimerId::FileRefill) || Window().TimerRunning(TimerId::FileDisplay);
    };
    CtrlDrop(Temp("odd.wav"), [&](QDialog& dialog) {
        Click(dialog, 1031);
        Click(dialog, 1036);
        Type(dialog, 1024, "moved");
        Click(dialog, 1);
    });
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{
                  "ファイルの保存に失敗しました\nファイルが壊れています（marrowcleft-cli repair で修復できます）: " +
                  Temp("odd.wav")});
    EXPECT_FALSE(playing);
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
    EXPECT_EQ(ReadFileBytes(Temp("odd.wav")), oddBytes);
    EXPECT_FALSE(PathExists(Temp("moved.wav").c_str()));
    EXPECT_TRUE(Doc().IsOpen());
}

// Another program rewrote the first file after it was opened: the join in place is refused,
// nothing is deleted, and the document shows the file as it is now.
TEST_F(JoinTest, AFirstFileChangedSinceItWasOpenedIsNotExtended) {
    first = WriteSource(Temp("take1.wav"), 2 * kFirstFrames, 3);
    CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
        Click(dialog, 1031);
        Click(dialog, 1036);
        Click(dialog, 1);
    });
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{
                  "ファイルの保存に失敗しました\n開いた後でファイルが変更されました。読み込み直します: " +
                  Temp("take1.wav")});
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
    EXPECT_EQ(ReadFileBytes(Temp("other.wav")), second.bytes);
    EXPECT_EQ(Doc().totalFrames, 2 * kFirstFrames);
}

// The first file claims more samples than it holds: no join dialog, a message says why.
TEST_F(JoinTest, ADamagedDocumentIsNotJoinedOnto) {
    RiffBuilder cut;
    cut.Format(1, 2, 8000, 16).DataSizeField(kFirstFrames * 4 + 4000).DataFrames(kFirstFrames);
    ASSERT_EQ(cut.WriteTo(Temp("cut.wav")), 1);
    ASSERT_EQ(OpenFileIn(Window(), Temp("cut.wav")), 1);
    ASSERT_EQ(Doc().damage, DataDamage::PastEnd);
    CtrlDrop(Temp("other.wav"), nullptr);
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"このファイルはデータの長さがファイルの大きさを超えています。\n"
                                       "分断も結合もできません。marrowcleft-cli repair で修復できます"});
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(ReadFileBytes(Temp("other.wav")), second.bytes);
}

// The filesystem tells names apart by case: "TAKE1" is not take1.wav, which stays as it was.
TEST_F(JoinTest, ANameThatDiffersOnlyInCaseIsAnotherFile) {
    CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
        Type(dialog, 1024, "TAKE1");
        Click(dialog, 1);
    });
    EXPECT_TRUE(dialogs.messageBoxes.empty());
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
    EXPECT_TRUE(PathExists(Temp("TAKE1.wav").c_str()));
}

TEST_F(JoinTest, SecondFileIsDeletedOnlyAfterOk) {
    for (int answer : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(answer);
        dialogs.messageBoxes.clear();
        dialogs.AnswerMessageBox(answer);
        DeletePath(Temp("joined.wav").c_str());
        CtrlDrop(Temp("other.wav"), [&](QDialog& dialog) {
            Click(dialog, 1036);
            Type(dialog, 1024, "joined");
            Click(dialog, 1);
        });
        ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
        EXPECT_EQ(dialogs.messageBoxes[0].text, "結合が成功しました。2ndファイルを削除します");
        EXPECT_EQ(dialogs.messageBoxes[0].caption, "削除確認");
        EXPECT_EQ(dialogs.messageBoxes[0].flags, MB_OKCANCEL);
        EXPECT_EQ(ReadFileBytes(Temp("joined.wav")), Joined(first, second));
        EXPECT_EQ(PathExists(Temp("other.wav").c_str()), answer != IDOK);
    }
}

TEST_F(JoinTest, TheOpenFileDroppedOnItself) {
    bool overwriteEnabled = true;
    CtrlDrop(Temp("take1.wav"), [&](QDialog& dialog) {
        overwriteEnabled = Item<QCheckBox>(dialog, 1031).isEnabled();
        Type(dialog, 1024, "take1.wav");  // the file's own name is refused
        Click(dialog, 1);
        EXPECT_TRUE(dialog.isVisible());
        Type(dialog, 1024, "twice");
        Click(dialog, 1);
    });
    EXPECT_FALSE(overwriteEnabled);
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"結合元と同じファイル名は使えません"});
    EXPECT_EQ(ReadFileBytes(Temp("twice.wav")), Joined(first, first));
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), first.bytes);
}

}  // namespace
