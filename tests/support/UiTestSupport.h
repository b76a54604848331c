#pragma once
// What the UI tests share: scripted message boxes and file dialogs, a main window on the
// virtual audio device, opening and dropping files, and answering modal dialogs.
//
//   class MyTest : public WindowTest {};
//   TEST_F(MyTest, Opens) {
//       RiffBuilder().Format(1, 2, 44100, 16).DataFrames(44100).WriteTo(Temp("a.wav"));
//       ASSERT_EQ(OpenFileIn(Window(), Temp("a.wav")), 1);
//       EXPECT_EQ(dialogs.messageBoxes.size(), 0u);
//   }
#include <QDialog>
#include <QPoint>
#include <QStringList>
#include <QTranslator>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Dialogs.h"
#include "resources/Language.h"
#include "shell/MainWindow.h"
#include "shell/PointsPanel.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/VirtualAudioDevice.h"

// Installs a dialog script for its lifetime. Records every message box and file dialog and
// answers from the queues; an empty queue answers with the box's first button (IDOK, or IDYES
// for MB_YESNO) and cancels a file dialog.
class ScriptedDialogs {
public:
    ScriptedDialogs();
    ~ScriptedDialogs();
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    void AnswerMessageBox(int answer) { messageBoxAnswers.push_back(answer); }
    void ConfirmFileDialog(const std::string& path) { fileDialogAnswers.push_back({1, path, 0}); }
    void FailFileDialog(uint32_t error) { fileDialogAnswers.push_back({0, "", error}); }

    // The texts of the message boxes shown so far, in order.
    std::vector<std::string> MessageTexts() const;

    std::vector<MessageBoxCall> messageBoxes;
    std::vector<FileDialogCall> fileDialogs;
    std::deque<int> messageBoxAnswers;
    std::deque<FileDialogAnswer> fileDialogAnswers;
    // Runs inside each message box call before it is answered (e.g. to look at the window).
    std::function<void(const MessageBoxCall&)> onMessageBox;

private:
    DialogScript script_;
};

// Speaks `language` for its lifetime, as the program does after its start: English installs the
// translator built from resources/i18n/marrowcleft_en.ts (the test fails when it is missing),
// Japanese none. Make it before the widgets whose texts it should give.
class SpokenLanguage {
public:
    explicit SpokenLanguage(Language language);
    ~SpokenLanguage();
    SpokenLanguage(const SpokenLanguage&) = delete;
    SpokenLanguage& operator=(const SpokenLanguage&) = delete;

private:
    QTranslator translator_;
    bool installed_ = false;
};

// Both languages, for tests that run once per language; the name reads in a test's name.
constexpr Language kBothLanguages[] = {Language::Japanese, Language::English};
inline const char* LanguageName(Language language) {
    return language == Language::Japanese ? "Japanese" : "English";
}

// A main window on the virtual audio device, shown offscreen at a fixed client size: by default
// its own, a view of 800 × 456 between the band and the points' panel.
std::unique_ptr<MainWindow> MakeShownWindow(int width = 800, int height = 600 + kPointsPanelHeight);

// Writes `path` into the window's document and runs OpenPath. 0 also when the path is too long.
int OpenFileIn(MainWindow& window, const std::string& path);

// Sends a drag-enter and a drop of `paths` at `point` (client coordinates). Returns whether the
// window accepted the drag-enter.
bool DropFiles(MainWindow& window, const QStringList& paths, QPoint point = {400, 300},
               Qt::KeyboardModifiers modifiers = Qt::NoModifier);

// Calls `answer` with the next modal dialog once it is shown (polls from the event loop, up to
// `timeoutMs`). Call before the code that runs the dialog's exec().
void AnswerNextModal(std::function<void(QDialog*)> answer, int timeoutMs = 5000);

// Scripted dialogs, a virtual audio hub, a temporary folder and a window made on first use.
class WindowTest : public ::testing::Test {
protected:
    WindowTest();
    ~WindowTest() override;

    MainWindow& Window();
    std::string Temp(const std::string& name) const { return temp.File(name); }

    VirtualAudioHub hub;
    ScriptedDialogs dialogs;
    TempDir temp;

private:
    std::unique_ptr<MainWindow> window_;
};
