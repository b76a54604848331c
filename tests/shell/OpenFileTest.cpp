// Opening a file from the command line, the FILE button and a drop, and what a refused open
// leaves behind.
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QUrl>
#include <QLineEdit>
#include <QApplication>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "app/OpenFlow.h"
#include "platform/PathText.h"
#include "shell/FileEntries.h"
#include "tests/support/UiTestSupport.h"

namespace {

constexpr const char* kPathTooLong = "ファイルのフルパス名が長すぎます";

class OpenFileTest : public WindowTest {
protected:
    // 3.5 s of 44,100 Hz 16-bit stereo.
    std::string WriteWave(const std::string& name, uint16_t bits = 16) {
        const std::string path = Temp(name);
        EXPECT_EQ(RiffBuilder().Format(1, 2, 44100, bits).DataFrames(44100 * 7 / 2).WriteTo(path), 1);
        return path;
    }

    void ExpectOpened(const char* fileName) {
        MainWindow& window = Window();
        const Document& doc = window.session().document;
        EXPECT_TRUE(doc.IsOpen());
        EXPECT_EQ(window.windowTitle().toStdString(), std::string("Marrowcleft ") + fileName);
        EXPECT_STREQ(doc.fileName, fileName);
        EXPECT_EQ(window.slider->maximum(), 3);
        EXPECT_EQ(window.slider->value(), 0);
        EXPECT_EQ(window.timeEdit->text(), "00:00");
        EXPECT_EQ(window.zoomBox->count(), 25);
        EXPECT_EQ(window.zoomBox->currentText(), "  100 px/秒");
        EXPECT_EQ(window.session().chain.blockBytes, 44100u * 4);
        EXPECT_EQ(window.session().scroll.max, 0);
        EXPECT_TRUE(window.stopButton->isChecked());
    }

    void Run(std::vector<std::string> words) {
        std::vector<char*> argv;
        for (std::string& word : words)
            argv.push_back(word.data());
        OpenArgument(Window(), static_cast<int>(argv.size()), argv.data());
    }
};

std::string Kana(int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "ろ";
    return text;
}

// Also a path of over 110 characters in kana: over 260 bytes, yet well within 259 characters.
TEST_F(OpenFileTest, EachWayOfOpeningResetsTheWindow) {
    QDir().mkpath(QString::fromStdString(Temp(Kana(60))));
    for (const std::string& name : {std::string("take1.wav"), Kana(60) + "/" + Kana(26) + ".wav"}) {
        const std::string path = WriteWave(name);
        SCOPED_TRACE(path.size());
        struct Way {
            const char* name;
            std::function<void()> open;
        };
        const Way ways[] = {
            {"argument", [&] { Run({"marrowcleft", path}); }},
            {"dialog",
             [&] {
                 dialogs.ConfirmFileDialog(path);
                 Window().fileButton->click();
             }},
            {"drop", [&] { EXPECT_TRUE(DropFiles(Window(), {QString::fromStdString(path)})); }},
            {"ctrl-drop without a document",
             [&] { DropFiles(Window(), {QString::fromStdString(path)}, {400, 300}, Qt::ControlModifier); }},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            Window().session().document.readHandle.Close();
            Window().SetTitle("Marrowcleft");
            way.open();
            ExpectOpened(NameOf(name).c_str());
        }
    }
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(OpenFileTest, TheDialogStartsFromTheCurrentPathAndOffersWaveFiles) {
    const std::string first = WriteWave("first.wav");
    ASSERT_EQ(OpenFileIn(Window(), first), 1);
    dialogs.ConfirmFileDialog(WriteWave("second.wav"));
    Window().Command(ID_FILE);
    ASSERT_EQ(dialogs.fileDialogs.size(), 1u);
    const FileDialogCall& call = dialogs.fileDialogs[0];
    EXPECT_FALSE(call.save);
    EXPECT_EQ(call.owner, &Window());
    EXPECT_EQ(call.initial, first);
    EXPECT_EQ(call.filterName, "Wavファイル");
    EXPECT_EQ(call.filterPattern, "*.wav");
    EXPECT_EQ(call.title, "");
    EXPECT_EQ(call.flags, OFN_HIDEREADONLY);
    ExpectOpened("second.wav");
}

TEST_F(OpenFileTest, DialogFailuresAreReportedAndChangeNothing) {
    const std::string path = WriteWave("take1.wav");
    ASSERT_EQ(OpenFileIn(Window(), path), 1);
    struct Case {
        uint32_t error;
        const char* message;  // null: none
    };
    const Case cases[] = {
        {0, nullptr}, {FNERR_BUFFERTOOSMALL, kPathTooLong}, {0x3002, "何らかのエラーが発生しました"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        dialogs.messageBoxes.clear();
        dialogs.FailFileDialog(c.error);
        EXPECT_EQ(ChooseFile(Window()), 0);
        EXPECT_EQ(dialogs.messageBoxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.messageBoxes[0].text, c.message);
            EXPECT_TRUE(dialogs.messageBoxes[0].nullCaption);
            EXPECT_EQ(dialogs.messageBoxes[0].flags, MB_ICONEXCLAMATION);
        }
        EXPECT_STREQ(Window().session().document.path, path.c_str());
    }
    // A chosen path that does not fit the buffer fails the same way.
    dialogs.messageBoxes.clear();
    dialogs.ConfirmFileDialog(std::string(300, 'a'));
    EXPECT_EQ(ChooseFile(Window()), 0);
    EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{kPathTooLong});
}

TEST_F(OpenFileTest, RefusedOpensLeaveThePreviousFileAsItWas) {
    const std::string good = WriteWave("good.wav");
    ASSERT_EQ(OpenFileIn(Window(), good), 1);
    ASSERT_EQ(WriteFileBytes(Temp("text.wav"), {'h', 'e', 'l', 'l', 'o'}), 1);
    struct Case {
        std::string path;
        const char* message;
    };
    std::vector<uint8_t> rifx = ReadFileBytes(WriteWave("rifx.wav"));
    std::memcpy(rifx.data(), "RIFX", 4);
    ASSERT_EQ(WriteFileBytes(Temp("rifx.wav"), rifx), 1);
    const Case cases[] = {
        {Temp("text.wav"), nullptr},
        {Temp("missing.wav"), nullptr},
        {WriteWave("wide.wav", 64), "このファイル形式には対応していません"},  // 8-byte ints
        {Temp("rifx.wav"), "このファイル形式には対応していません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.messageBoxes.clear();
        EXPECT_EQ(OpenFileIn(Window(), c.path), 0);
        EXPECT_EQ(dialogs.messageBoxes.size(), c.message ? 1u : 0u);
        if (c.message) {
            EXPECT_EQ(dialogs.messageBoxes[0].text, c.message);
        }
        // The path goes back with the rest, so later work acts on the file that is open.
        EXPECT_STREQ(Window().session().document.path, good.c_str());
        ExpectOpened("good.wav");
    }
}

TEST_F(OpenFileTest, DropsOpenOnlyAWaveFileAndOnlyTheFirst) {
    const std::string upper = WriteWave("A.WAV");
    const std::string other = WriteWave("b.wav");
    ASSERT_EQ(WriteFileBytes(Temp("a.wave"), ReadFileBytes(upper)), 1);
    ASSERT_EQ(WriteFileBytes(Temp("nodot"), ReadFileBytes(upper)), 1);
    QDir().mkpath(QString::fromStdString(Temp("dir.wav")));
    ASSERT_EQ(WriteFileBytes(Temp("dir.wav/inside"), ReadFileBytes(upper)), 1);

    for (const char* ignored : {"a.wave", "nodot", "dir.wav/inside"}) {
        SCOPED_TRACE(ignored);
        DropFiles(Window(), {QString::fromStdString(Temp(ignored))});
        EXPECT_FALSE(Window().session().document.IsOpen());
    }
    DropFiles(Window(), {QString::fromStdString(upper), QString::fromStdString(other)});
    ExpectOpened("A.WAV");
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(OpenFileTest, TheWindowAcceptsOnlyDragsOfLocalFiles) {
    QMimeData text;
    text.setText("take.wav");
    QDragEnterEvent enter({10, 10}, Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Window(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    EXPECT_TRUE(DropFiles(Window(), {QString::fromStdString(Temp("x.wav"))}));
}

// The file stays where it is: a drop is taken as a copy whatever the source proposed, and a
// source that allows no copy is refused.
TEST_F(OpenFileTest, ADropIsAlwaysACopy) {
    const std::string path = WriteWave("take1.wav");
    struct Case {
        Qt::DropActions allowed;
        Qt::KeyboardModifiers modifiers;  // Shift proposes a move
        bool accepted;
    };
    const Case cases[] = {
        {Qt::CopyAction | Qt::MoveAction, Qt::ShiftModifier, true},
        {Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, Qt::NoModifier, true},
        {Qt::MoveAction, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.allowed));
        Window().session().document.readHandle.Close();
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(QString::fromStdString(path))});
        QDragEnterEvent enter({400, 300}, c.allowed, &mime, Qt::LeftButton, c.modifiers);
        QCoreApplication::sendEvent(&Window(), &enter);
        QDragMoveEvent move({410, 300}, c.allowed, &mime, Qt::LeftButton, c.modifiers);
        QCoreApplication::sendEvent(&Window(), &move);
        QDropEvent drop(QPointF(410, 300), c.allowed, &mime, Qt::LeftButton, c.modifiers);
        QCoreApplication::sendEvent(&Window(), &drop);
        for (QDropEvent* event : {static_cast<QDropEvent*>(&enter), static_cast<QDropEvent*>(&move), &drop}) {
            EXPECT_EQ(event->isAccepted(), c.accepted);
            if (c.accepted) {
                EXPECT_EQ(event->dropAction(), Qt::CopyAction);
            }
        }
        EXPECT_EQ(Window().session().document.IsOpen(), c.accepted);
    }
}

// A FIFO named like a wave file is refused at once by every way in, as any file that is not a
// wave file: nothing opens, the open document stays, nothing waits for a writer on the FIFO.
TEST_F(OpenFileTest, AFifoNamedWavIsRefusedWithoutWaiting) {
    const std::string fifo = Temp("pipe.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string take = WriteWave("take1.wav");
    alarm(20);  // a hang in open() ends the test program instead of the test run
    Run({"marrowcleft", fifo});
    EXPECT_FALSE(Window().session().document.IsOpen());
    // Named at start, it is told; a drop stays silent.
    EXPECT_EQ(dialogs.MessageTexts(),
              std::vector<std::string>{"ファイルを開けませんでした\nファイルを読み込めません: " +
                                       fifo});
    dialogs.messageBoxes.clear();
    DropFiles(Window(), {QString::fromStdString(fifo)});
    EXPECT_FALSE(Window().session().document.IsOpen());
    ASSERT_EQ(OpenFileIn(Window(), take), 1);
    DropFiles(Window(), {QString::fromStdString(fifo)}, {400, 300}, Qt::ControlModifier);
    alarm(0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ExpectOpened("take1.wav");
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

// A file named at start that does not open says which and why, and the window stays empty.
TEST_F(OpenFileTest, AFileNamedAtStartThatDoesNotOpenIsToldWhy) {
    ASSERT_EQ(WriteFileBytes(Temp("text.wav"), {'h', 'e', 'l', 'l', 'o'}), 1);
    std::vector<uint8_t> rifx = ReadFileBytes(WriteWave("rifx.wav"));
    std::memcpy(rifx.data(), "RIFX", 4);
    ASSERT_EQ(WriteFileBytes(Temp("rifx.wav"), rifx), 1);
    const struct {
        std::string path, message;
    } cases[] = {
        {Temp("missing.wav"),
         "ファイルを開けませんでした\nファイルが見つかりません: " + Temp("missing.wav")},
        {Temp("text.wav"),
         "ファイルを開けませんでした\nWavファイルではありません: " + Temp("text.wav")},
        {Temp("rifx.wav"), "このファイル形式には対応していません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        dialogs.messageBoxes.clear();
        Run({"marrowcleft", c.path});
        EXPECT_EQ(dialogs.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_FALSE(Window().session().document.IsOpen());
        EXPECT_EQ(Window().windowTitle(), "Marrowcleft");
    }
}

// Drop data as the window system hands it over: the bytes the source sent, unconverted.
class RawUriList : public QMimeData {
public:
    explicit RawUriList(QByteArray list) : list_(std::move(list)) {}
    QStringList formats() const override { return {"text/uri-list"}; }

protected:
    QVariant retrieveData(const QString& format, QMetaType) const override {
        return format == "text/uri-list" ? QVariant(list_) : QVariant();
    }

private:
    QByteArray list_;
};

// A file manager sends the name's own bytes percent-encoded; the document gets them unchanged.
TEST_F(OpenFileTest, ADroppedNameThatIsNotUtf8KeepsItsBytes) {
    const std::string path = WriteWave("bad\xff\xfeutf8.wav");
    RawUriList mime("# from a file manager\r\nfile://" +
                    QByteArray::fromStdString(path).toPercentEncoding("/") + "\r\n");
    QDragEnterEvent enter({410, 300}, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Window(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(410, 300), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&Window(), &drop);
    EXPECT_STREQ(Window().session().document.path, path.c_str());
    EXPECT_TRUE(Window().session().document.IsOpen());
    EXPECT_EQ(Window().slider->maximum(), 3);
}

TEST_F(OpenFileTest, TheArgumentIsTheWordsJoinedWithBlanks) {
    WriteWave("my take.wav");
    Run({"marrowcleft", Temp("my"), "take.wav"});
    ExpectOpened("my take.wav");
}

TEST_F(OpenFileTest, AnEmptyArgumentLoadsNothing) {
    Run({"marrowcleft"});
    EXPECT_FALSE(Window().session().document.IsOpen());
    EXPECT_EQ(Window().windowTitle(), "Marrowcleft");
    EXPECT_TRUE(Window().stopButton->isChecked());
    EXPECT_TRUE(dialogs.messageBoxes.empty());
}

TEST_F(OpenFileTest, PathsTooLongForTheBufferAreRefused) {
    const std::string tooLong = "/" + std::string(255, 'a') + ".wav";  // 260 characters
    Run({"marrowcleft", tooLong});
    DropFiles(Window(), {QString::fromStdString(tooLong)});
    EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{kPathTooLong, kPathTooLong}));
    EXPECT_FALSE(Window().session().document.IsOpen());
    EXPECT_STREQ(Window().session().document.path, "");
}

// A relative path can hold a file name longer than the title has room for.
TEST_F(OpenFileTest, ALongFileNameIsCutInTheTitleAtAWholeCharacter) {
    std::string name;
    for (int i = 0; i < 123; ++i)
        name += "é";
    name += ".wav";  // 250 bytes
    WriteWave(name);
    const QString previous = QDir::currentPath();
    QDir::setCurrent(QString::fromStdString(temp.Path()));
    const int opened = OpenFileIn(Window(), name);
    QDir::setCurrent(previous);
    ASSERT_EQ(opened, 1);
    const QByteArray title = Window().windowTitle().toUtf8();
    EXPECT_EQ(title.size(), 254);  // 255 would split the last "é"
    EXPECT_TRUE(title.startsWith("Marrowcleft éé"));
    EXPECT_FALSE(Window().windowTitle().contains(QChar::ReplacementCharacter));
}

}  // namespace
