// The program: one main window, the file named on the command line, the event loop.
#include <QApplication>
#include <QIcon>

#include <cstdio>
#include <cstring>

#include "platform/Dialogs.h"
#include "platform/Interrupts.h"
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
        "Usage: marrowcleft [FILE.wav]\n"
        "Divide an uncompressed PCM wave file in two at a frame, or join a second one onto it,\n"
        "without converting a single sample.\n"
        "\n"
        "Opens the window, with FILE.wav when one is named.\n"
        "\n"
        "  -h, --help     print this help and exit\n"
        "      --version  print the version and exit\n"
        "\n"
        "In the window: FILE opens a file, FPLAY plays from the slider's second, Pickup loads\n"
        "up to 32 s around it, a click in the waveform sets the divide point, EPLAY plays\n"
        "from that point and Divide writes the two parts. Drop a second wave file on the\n"
        "window with Ctrl held to join it to the open one.\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (AnswerInformationOption(argc, argv))
        return 0;
    QApplication app(argc, argv);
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
