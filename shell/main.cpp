// The program: one main window, the file named on the command line, the event loop.
#include <QApplication>
#include <QIcon>
#include <QTranslator>

#include <cstdio>
#include <cstring>

#include "platform/Dialogs.h"
#include "platform/Interrupts.h"
#include "resources/Language.h"
#include "resources/Texts.h"
#include "shell/FileEntries.h"
#include "shell/MainWindow.h"

namespace {

// --help and --version answer on stdout and need no display, so that help2man and a package
// test can run the program anywhere.
bool AnswerInformationOption(int argc, char** argv) {
    if (argc < 2)
        return false;
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("marrowcleft %s\n", MARROWCLEFT_VERSION);
        return true;
    }
    if (std::strcmp(argv[1], "--help") != 0 && std::strcmp(argv[1], "-h") != 0)
        return false;
    std::printf(
        "Usage: marrowcleft [--lang ja|en] [FILE.wav]\n"
        "Divide an uncompressed PCM wave file in two at a frame, or join a second one onto it,\n"
        "without converting a single sample.\n"
        "\n"
        "Opens the window, with FILE.wav when one is named.\n"
        "\n"
        "      --lang ja|en  the window's language: Japanese or English; without it Japanese\n"
        "                    when LC_ALL, LC_MESSAGES or LANG begins with \"ja\", else English\n"
        "  -h, --help        print this help and exit\n"
        "      --version     print the version and exit\n"
        "\n"
        "In the window (the English name of each button first, the Japanese window's after it):\n"
        "Open (FILE) opens a file, Play (FPLAY) plays from the slider's second, Pick up\n"
        "(Pickup) loads up to 32 s around it, a click in the waveform sets the divide point,\n"
        "Check (EPLAY) plays from that point and Divide writes the two parts, with their\n"
        "timecode, markers and other metadata made true for each unless \"Keep metadata as it\n"
        "is\" is checked. Drop a second wave file on the window with Ctrl held to join it to\n"
        "the open one.\n"
        "\n"
        "To cut at many points, the list under the waveform holds them: M or \"Add point\" adds\n"
        "the divide point, Ctrl+M or \"Use file markers\" the file's own markers, \"Find\n"
        "silences...\" the middle of each pause, \"Import...\" a cue sheet, label file or list;\n"
        "N and P go to the next and previous point, a point's line drags in the waveform, a\n"
        "label is edited in the list, Delete removes a point, Ctrl+Z and Ctrl+Shift+Z undo and\n"
        "redo. \"Split all...\" (Ctrl+Shift+D) writes every part, named {stem}-{n}.wav by\n"
        "default, with the bytes and names that marrowcleft-cli split gives them.\n");
    return true;
}

// The window's language, before the first widget (every text is looked up when it is made):
// the one chosen by --lang, else the locale's. Without its English texts it speaks Japanese,
// and says so.
void InstallLanguage(QApplication& app, QTranslator& translator, std::optional<Language> chosen) {
    const Language language = chosen.value_or(LanguageOfLocale(QLocale::system().name()));
    if (!LoadLanguage(translator, language, TranslationFolders()))
        std::fprintf(stderr, "marrowcleft: marrowcleft_en.qm not found; the window speaks Japanese\n");
    else if (language != Language::Japanese)
        app.installTranslator(&translator);
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<Language> chosen;
    if (TakeLanguageOption(argc, argv, &chosen) == LanguageOption::Bad) {
        std::fprintf(stderr, "marrowcleft: --lang takes ja or en\n");
        return 2;
    }
    if (AnswerInformationOption(argc, argv))
        return 0;
    QApplication app(argc, argv);
    QTranslator translator;
    InstallLanguage(app, translator, chosen);
    InstallInterruptHandlers();
    // Ties the window to the installed desktop entry: Wayland takes it as the app id (the
    // icon and name the shell shows), as do session managers elsewhere.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.marrowcleft.Marrowcleft"));
    app.setWindowIcon(QIcon::fromTheme(QStringLiteral("org.marrowcleft.Marrowcleft")));
    MainWindow window;
    window.show();
    if (!window.isVisible()) {
        ShowMessageBox(nullptr, texts::kWindowFailed, nullptr, MB_OK);
        return 1;
    }
    OpenArgument(window, argc, argv);
    return app.exec();
}
