// The program: one main window, the file named on the command line, the event loop.
#include <QApplication>

#include "platform/Dialogs.h"
#include "shell/FileEntries.h"
#include "shell/MainWindow.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    MainWindow window;
    window.show();
    if (!window.isVisible()) {
        ShowMessageBox(nullptr, "Windowの作成に失敗しました", nullptr, MB_OK);
        return 1;
    }
    OpenArgument(window, argc, argv);
    return app.exec();
}
