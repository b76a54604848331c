#include "divide/DivideDialog.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/File.h"
#include "tests/dialogs/ModalHelpers.h"
#include "tests/dialogs/WaveParts.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/UiTestSupport.h"

namespace {

constexpr uint32_t kFrames = 24000;  // 3 s at 8 kHz
constexpr uint32_t kDivide = 10000;

void Type(QDialog& dialog, int id, const std::string& text) {
    Item<QLineEdit>(dialog, id).setText(QString::fromStdString(text));
}
std::string Text(QDialog& dialog, int id) { return ItemText(dialog, id); }

class DivideTest : public WindowTest {
protected:
    void SetUp() override {
        source = WriteSource(Temp("take1.wav"), kFrames, 7);
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
        Window().session().region.regionStart = 8000;
        Window().session().view.dividePoint = kDivide - 8000;
    }

    // Runs the Divide command; `act` works the dialog as the user would.
    void Divide(std::function<void(QDialog&)> act) {
        WhenModal(act);
        DivideCommand(Window());
    }

    Document& Doc() { return Window().session().document; }

    SourceWave source;
};

TEST_F(DivideTest, OptionsDecideWhichFilesExistAndWhatTheyHold) {
    enum Expect { Absent, FirstPart, SecondPart, Unchanged };
    struct Case {
        bool overwrite, discardFirst, discardSecond;
        Expect a, b, src;  // take1a.wav, take1b.wav, take1.wav afterwards
    } cases[] = {
        {false, false, false, FirstPart, SecondPart, Unchanged},
        {false, true, false, Absent, SecondPart, Unchanged},
        {false, false, true, FirstPart, Absent, Unchanged},
        {true, false, false, FirstPart, SecondPart, Absent},
        {true, true, false, Absent, SecondPart, Absent},
        {true, false, true, FirstPart, Absent, Absent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.overwrite << c.discardFirst << c.discardSecond);
        source = WriteSource(Temp("take1.wav"), kFrames, 7);
        DeletePath(Temp("take1a.wav").c_str());
        DeletePath(Temp("take1b.wav").c_str());
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
        Window().session().view.dividePoint = kDivide;
        Window().session().region.regionStart = 0;
        Divide([&](QDialog& dialog) {
            if (c.overwrite) Item<QCheckBox>(dialog, 1031).click();
            if (c.discardFirst) Item<QCheckBox>(dialog, 1033).click();
            if (c.discardSecond) Item<QCheckBox>(dialog, 1032).click();
            Item<QPushButton>(dialog, 1).click();
        });
        EXPECT_TRUE(dialogs.messageBoxes.empty());
        std::pair<const char*, Expect> files[] = {
            {"take1a.wav", c.a}, {"take1b.wav", c.b}, {"take1.wav", c.src}};
        for (auto [name, expect] : files) {
            SCOPED_TRACE(name);
            std::vector<uint8_t> want = expect == FirstPart    ? Part(source, 0, kDivide)
                                        : expect == SecondPart ? Part(source, kDivide, kFrames)
                                                               : source.bytes;
            if (expect == Absent) {
                EXPECT_FALSE(PathExists(Temp(name).c_str()));
            } else {
                EXPECT_EQ(ReadFileBytes(Temp(name)), want);
            }
        }
        // The source reopened when it is still there, else the document closed.
        EXPECT_EQ(Doc().IsOpen(), c.src == Unchanged);
        if (c.src == Unchanged) {
            EXPECT_EQ(std::string(Doc().path), Temp("take1.wav"));
        } else {
            EXPECT_EQ(Window().windowTitle(), "Marrowcleft");
        }
    }
}

TEST_F(DivideTest, CutInPlaceUnderItsOwnNameAfterTheQuestion) {
    Divide([&](QDialog& dialog) {
        Item<QCheckBox>(dialog, 1031).click();
        Type(dialog, 1021, "take1");
        Item<QPushButton>(dialog, 1).click();
    });
    ASSERT_EQ(dialogs.MessageTexts(), std::vector<std::string>{"1stファイルが既に存在しますが、\n続行しますか？"});
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), Part(source, 0, kDivide));
    EXPECT_EQ(ReadFileBytes(Temp("take1b.wav")), Part(source, kDivide, kFrames));
    EXPECT_TRUE(Doc().IsOpen());
    EXPECT_EQ(Doc().totalFrames, kDivide);
}

// Each refusal keeps the dialog open with what the user typed; the cancel that follows
// leaves every file as it was.
TEST_F(DivideTest, RefusalsKeepTheDialogAndCancelChangesNothing) {
    WriteFileBytes(Temp("old.wav"), {1, 2, 3});
    WriteFileBytes(Temp("TAKE1.wav"), {4});  // another file than take1.wav: case counts
    std::string longFolder = Temp(std::string(250 - Temp("").size(), 'f') + "/");
    const std::string otherSpelling = Temp("") + "./";
    struct Case {
        const char* what;
        std::function<void(QDialog&)> input;
        int answer;
        const char* text;
        const char* caption;  // null: no caption
        unsigned flags;
    } cases[] = {
        {"both discarded", [](QDialog& d) { Item<QCheckBox>(d, 1033).click(); Item<QCheckBox>(d, 1032).click(); },
         IDOK, "それは意味が無い。", nullptr, MB_OK},
        {"first is the source", [](QDialog& d) { Type(d, 1021, "take1"); },
         IDOK, "元ファイルと同じ名前は使えません", "1stファイルエラー", MB_OK},
        {"second is the source in place", [](QDialog& d) { Item<QCheckBox>(d, 1031).click(); Type(d, 1022, "take1"); },
         IDOK, "元ファイルと同じ名前は使えません", "2ndファイルエラー", MB_OK},
        {"second is the source spelt another way",
         [&](QDialog& d) { Item<QCheckBox>(d, 1031).click(); Type(d, 1024, otherSpelling); Type(d, 1022, "take1"); },
         IDOK, "元ファイルと同じ名前は使えません", "2ndファイルエラー", MB_OK},
        {"first differs from the source in case only", [](QDialog& d) { Type(d, 1021, "TAKE1"); },
         IDCANCEL, "1stファイルが既に存在しますが、\n続行しますか？", "1stファイル", MB_OKCANCEL},
        {"first exists", [](QDialog& d) { Type(d, 1021, "old"); },
         IDCANCEL, "1stファイルが既に存在しますが、\n続行しますか？", "1stファイル", MB_OKCANCEL},
        {"second exists", [](QDialog& d) { Type(d, 1022, "old"); },
         IDCANCEL, "2ndファイルが既に存在しますが、\n続行しますか？", "2ndファイル", MB_OKCANCEL},
        {"path too long", [&](QDialog& d) { Type(d, 1024, longFolder); },
         IDOK, "ファイルのフルパス名が長すぎます", nullptr, MB_ICONEXCLAMATION},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messageBoxes.clear();
        dialogs.AnswerMessageBox(c.answer);
        std::string folder, first, second;
        bool stayed = false;
        Divide([&](QDialog& dialog) {
            c.input(dialog);
            folder = Text(dialog, 1024), first = Text(dialog, 1021), second = Text(dialog, 1022);
            Item<QPushButton>(dialog, 1).click();
            stayed = dialog.isVisible() && Text(dialog, 1024) == folder &&
                     Text(dialog, 1021) == first && Text(dialog, 1022) == second;
            Item<QPushButton>(dialog, 2).click();
        });
        EXPECT_TRUE(stayed);
        ASSERT_EQ(dialogs.messageBoxes.size(), 1u);
        const MessageBoxCall& box = dialogs.messageBoxes[0];
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.nullCaption, c.caption == nullptr);
        if (c.caption) {
            EXPECT_EQ(box.caption, c.caption);
        }
        EXPECT_EQ(box.flags, c.flags);
        EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), source.bytes);
        EXPECT_FALSE(PathExists(Temp("take1a.wav").c_str()));
        EXPECT_FALSE(PathExists(Temp("take1b.wav").c_str()));
        EXPECT_EQ(ReadFileBytes(Temp("old.wav")), (std::vector<uint8_t>{1, 2, 3}));
        EXPECT_TRUE(Doc().IsOpen());
    }
}

TEST_F(DivideTest, SuggestionsAndTimeLabel) {
    struct Case {
        const char* path;
        uint32_t frame, rate;
        const char *folder, *first, *second, *time;
    } cases[] = {
        {"/rec/take1.wav", 66150, 44100, "/rec/", "take1a", "take1b", "Divide Point = 0:01.500"},
        {"/rec/v1.2/take", 0, 8000, "/rec/v1.2/", "takea", "takeb", "Divide Point = 0:00.000"},
        {"take.x.wav", 48000u * 754 + 47999, 48000, "", "take.xa", "take.xb", "Divide Point = 12:34.999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        Document doc;
        std::snprintf(doc.path, sizeof doc.path, "%s", c.path);
        SetFileName(doc);
        doc.rate = c.rate;
        SplitJob job{};
        bool overwrite = false;
        WhenModal([&](QDialog& dialog) {
            EXPECT_EQ(Text(dialog, 1024), c.folder);
            EXPECT_EQ(Text(dialog, 1021), c.first);
            EXPECT_EQ(Text(dialog, 1022), c.second);
            EXPECT_EQ(Text(dialog, 1028), c.time);
            dialog.reject();
        });
        EXPECT_EQ(RunDivideDialog(nullptr, doc, c.frame, job, &overwrite), -1);
    }
}

// The line names what the divide updates, and "keep metadata as it is" is off unless the user
// checks it; a file with nothing to update has no line and nothing to keep.
TEST_F(DivideTest, TheMetadataChoiceIsOffUntilCheckedAndGoesWithTheJob) {
    RiffBuilder()
        .Format(1, 2, 8000, 16)
        .Chunk("bext", BextBody(345600000))
        .Chunk("fact", FactBody(kFrames))
        .DataFrames(kFrames)
        .WriteTo(Temp("bwf.wav"));
    struct Case {
        const char* file;
        bool check;
        const char* line;
        bool enabled, fixMetadata;
    } cases[] = {
        {"bwf.wav", false, "タイムコードとサンプル数を各パートで更新します", true, true},
        {"bwf.wav", true, "タイムコードとサンプル数を各パートで更新します", true, false},
        {"take1.wav", false, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.file << c.check);
        ASSERT_EQ(OpenFileIn(Window(), Temp(c.file)), 1);
        SplitJob job{};
        job.outputs[0].path = job.firstPathBuffer;
        job.outputs[1].path = job.secondPathBuffer;
        bool overwrite = false;
        WhenModal([&](QDialog& dialog) {
            auto& keep = Item<QCheckBox>(dialog, 1038);
            EXPECT_EQ(Text(dialog, 1037), c.line);
            EXPECT_EQ(keep.isEnabled(), c.enabled);
            EXPECT_FALSE(keep.isChecked());
            if (c.check) keep.click();
            Type(dialog, 1024, Temp(""));
            Type(dialog, 1021, "part1");
            Type(dialog, 1022, "part2");
            Item<QPushButton>(dialog, 1).click();
        });
        EXPECT_EQ(RunDivideDialog(nullptr, Doc(), kDivide, job, &overwrite), 0);
        EXPECT_EQ(job.fixMetadata, c.fixMetadata);
    }
}

// The divide writes true timecode and sample counts into both parts, unless the user keeps the
// metadata as it is: then both parts are byte copies.
TEST_F(DivideTest, ThePartsTellTheirOwnTimecodeUnlessKeptAsTheyAre) {
    constexpr uint64_t kTimeReference = 345600000;
    RiffBuilder()
        .Format(1, 2, 8000, 16)
        .Chunk("bext", BextBody(kTimeReference))
        .Chunk("fact", FactBody(kFrames))
        .DataFrames(kFrames)
        .WriteTo(Temp("bwf.wav"));
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept as it is" : "made true");
        ASSERT_EQ(OpenFileIn(Window(), Temp("bwf.wav")), 1);
        Window().session().region.regionStart = 0;
        Window().session().view.dividePoint = kDivide;
        Divide([&](QDialog& dialog) {
            if (keep) Item<QCheckBox>(dialog, 1038).click();
            Item<QPushButton>(dialog, 1).click();
        });
        const std::string a = Temp("bwfa.wav"), b = Temp("bwfb.wav");
        EXPECT_EQ(TimeReferenceOf(FirstBodyOf(a, "bext")), kTimeReference);
        EXPECT_EQ(TimeReferenceOf(FirstBodyOf(b, "bext")), kTimeReference + (keep ? 0 : kDivide));
        EXPECT_EQ(SampleCountOf(FirstBodyOf(a, "fact")), keep ? kFrames : kDivide);
        EXPECT_EQ(SampleCountOf(FirstBodyOf(b, "fact")), keep ? kFrames : kFrames - kDivide);
        dialogs.messageBoxes.clear();
        DeletePath(a.c_str());
        DeletePath(b.c_str());
    }
}

// The names are used as typed: ".wav" always follows and no separator is put in.
TEST_F(DivideTest, NamesAreComposedAsTyped) {
    struct Case {
        const char *folder, *first, *second, *firstPath, *secondPath;
    } cases[] = {
        {"/d/", "x.wav", "", "/d/x.wav.wav", "/d/.wav"},
        {"/d/rec", "take1a", "B.WAV", "/d/rectake1a.wav", "/d/recB.WAV.wav"},
    };
    for (const Case& c : cases) {
        SplitJob job{};
        job.outputs[0].path = job.firstPathBuffer;
        job.outputs[1].path = job.secondPathBuffer;
        bool overwrite = true;
        WhenModal([&](QDialog& dialog) {
            Type(dialog, 1024, c.folder);
            Type(dialog, 1021, c.first);
            Type(dialog, 1022, c.second);
            Item<QCheckBox>(dialog, 1033).click();
            EXPECT_FALSE(Item<QLineEdit>(dialog, 1021).isEnabled());
            Item<QPushButton>(dialog, 1).click();
        });
        EXPECT_EQ(RunDivideDialog(nullptr, Doc(), kDivide, job, &overwrite), 0);
        EXPECT_STREQ(job.firstPathBuffer, c.firstPath);
        EXPECT_STREQ(job.secondPathBuffer, c.secondPath);
        EXPECT_EQ(job.outputs[0].discard, 1);
        EXPECT_EQ(job.outputs[1].discard, 0);
        EXPECT_FALSE(overwrite);
    }
}

TEST_F(DivideTest, FolderButtonFillsTheFolderOrSaysWhy) {
    struct Case {
        FileDialogAnswer answer;
        const char* folder;   // the folder edit afterwards
        const char* message;  // null: none
    } cases[] = {
        {{1, "/elsewhere/deep/any.wav", 0}, "/elsewhere/deep/", nullptr},
        {{0, "", 0}, "/start/", nullptr},
        {{0, "", FNERR_BUFFERTOOSMALL}, "/start/", "ファイルのフルパス名が長すぎます"},
        {{0, "", 0x3002}, "/start/", "何らかのエラーが発生しました"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        dialogs.messageBoxes.clear();
        dialogs.fileDialogs.clear();
        dialogs.fileDialogAnswers.push_back(c.answer);
        Divide([&](QDialog& dialog) {
            Type(dialog, 1024, "/start/");
            Item<QPushButton>(dialog, 1025).click();
            EXPECT_EQ(Text(dialog, 1024), c.folder);
            dialog.reject();
        });
        ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
        const FileDialogCall& call = dialogs.fileDialogs[0];
        EXPECT_FALSE(call.save);
        EXPECT_EQ(call.initial, "/start/take1.wav");
        EXPECT_EQ(call.filterName, "フォルダ");
        EXPECT_EQ(call.filterPattern, "*.*");
        EXPECT_EQ(call.title, "フォルダの選択");
        EXPECT_EQ(call.flags, OFN_HIDEREADONLY);
        ASSERT_EQ(dialogs.messageBoxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.messageBoxes[0].text, c.message);
            EXPECT_EQ(dialogs.messageBoxes[0].flags, MB_ICONEXCLAMATION);
        }
    }
}

// A write that fails is reported while the progress dialog is up; the document is reloaded.
// A file play running before the divide has been stopped by then.
TEST_F(DivideTest, FailedWriteIsShownOnTheProgressDialogThenTheFileReloads) {
    Window().Command(ID_FPLAY);
    ASSERT_TRUE(Window().TimerRunning(TimerId::FileRefill));
    QString behind;
    bool playing = true;
    dialogs.onMessageBox = [&](const MessageBoxCall& call) {
        if (QApplication::activeModalWidget() == call.owner && call.owner->isVisible())
            behind = call.owner->objectName();
        playing = Window().TimerRunning(TimerId::FileRefill) || Window().TimerRunning(TimerId::FileDisplay);
    };
    Divide([&](QDialog& dialog) {
        Type(dialog, 1024, Temp("missing/"));
        Item<QPushButton>(dialog, 1).click();
    });
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"ファイルの保存に失敗しました\nフォルダがありません: " +
                                       Temp("missing/take1a.wav")});
    EXPECT_EQ(behind, "102");
    EXPECT_FALSE(playing);
    EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), source.bytes);
    EXPECT_TRUE(Doc().IsOpen());
    EXPECT_EQ(Doc().totalFrames, kFrames);
}

// A folder and a name that are not UTF-8 reach the writer as the bytes they are: the outputs
// sit beside the source, named after it byte for byte.
TEST_F(DivideTest, NamesThatAreNotUtf8StayTheirBytes) {
    const std::string folder = Temp("takes\xff");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    const std::string stem = folder + "/bad\xff\xfeutf8";
    source = WriteSource(stem + ".wav", kFrames, 9);
    ASSERT_EQ(OpenFileIn(Window(), stem + ".wav"), 1);
    Window().session().region.regionStart = 8000;
    Window().session().view.dividePoint = kDivide - 8000;
    Divide([&](QDialog& dialog) { Item<QPushButton>(dialog, 1).click(); });
    EXPECT_TRUE(dialogs.messageBoxes.empty()) << dialogs.MessageTexts()[0];
    EXPECT_EQ(ReadFileBytes(stem + "a.wav"), Part(source, 0, kDivide));
    EXPECT_EQ(ReadFileBytes(stem + "b.wav"), Part(source, kDivide, kFrames));
}

// A recording that was never finished opens and plays, but is not cut until it is repaired.
TEST_F(DivideTest, ADamagedDocumentIsRefusedWithHowToMendIt) {
    RiffBuilder unfinished;
    unfinished.Format(1, 2, 8000, 16).DataSizeField(0xFFFFFFFF).DataFrames(kFrames);
    ASSERT_EQ(unfinished.WriteTo(Temp("open.wav")), 1);
    ASSERT_EQ(OpenFileIn(Window(), Temp("open.wav")), 1);
    ASSERT_EQ(Doc().damage, DataDamage::SizeUnset);
    Window().session().view.dividePoint = kDivide;
    DivideCommand(Window());
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"このファイルは録音が終わっていないため、データの長さが記録されていません。\n"
                                       "分断も結合もできません。marrowcleft-cli repair で修復できます"});
    EXPECT_FALSE(PathExists(Temp("opena.wav").c_str()));
    EXPECT_EQ(ReadFileBytes(Temp("open.wav")), unfinished.Bytes());
}

// The file under the document's path is no longer the one opened (here another program
// replaced it with a longer take), or another open holds it: nothing is written, the message
// says why, and the document shows the file as it is now.
TEST_F(DivideTest, AWriteRefusedForTheSourceSaysWhyAndReloads) {
    struct Case {
        const char* what;
        bool replace, hold;
        const char* cause;
    } cases[] = {
        {"held by another open", false, true, "ファイルは他のプログラムが使用中です"},
        {"changed since it was opened", true, false,
         "開いた後でファイルが変更されました。読み込み直します"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messageBoxes.clear();
        ASSERT_EQ(OpenFileIn(Window(), Temp("take1.wav")), 1);
        Window().session().region.regionStart = 8000;
        Window().session().view.dividePoint = kDivide - 8000;
        const uint32_t framesNow = c.replace ? 2 * kFrames : kFrames;
        if (c.replace)
            source = WriteSource(Temp("take1.wav"), framesNow, 8);
        File holder = c.hold ? File::OpenShared(Temp("take1.wav").c_str()) : File();
        Divide([&](QDialog& dialog) {
            Item<QCheckBox>(dialog, 1031).setChecked(true);
            Item<QPushButton>(dialog, 1).click();
        });
        EXPECT_EQ(dialogs.MessageTexts(),
                  std::vector<std::string>{std::string("ファイルの保存に失敗しました\n") + c.cause +
                                           ": " + Temp("take1.wav")});
        EXPECT_EQ(ReadFileBytes(Temp("take1.wav")), source.bytes);
        EXPECT_FALSE(PathExists(Temp("take1a.wav").c_str()));
        EXPECT_FALSE(PathExists(Temp("take1b.wav").c_str()));
        EXPECT_TRUE(Doc().IsOpen());
        EXPECT_EQ(Doc().totalFrames, framesNow);
    }
}

}  // namespace
