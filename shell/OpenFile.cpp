#include "shell/OpenFile.h"

#include <cstring>
#include <string>

#include "join/JoinDialog.h"
#include "platform/Dialogs.h"
#include "resources/DialogTemplate.h"
#include "shell/MainWindow.h"
#include "shell/PathText.h"
#include "view/ViewPainting.h"
#include "view/ZoomBox.h"

namespace {

constexpr size_t kTitleBytes = 256;

// Copies a path into the document, or refuses one that does not fit its buffer.
int StorePath(Document& doc, const char* path) {
    const size_t length = std::strlen(path);
    if (length > kMaxPathChars)
        return 0;
    std::memcpy(doc.path, path, length + 1);
    return 1;
}

// "Marrowcleft <file name>", cut to the title buffer at a whole UTF-8 character.
void ShowTitle(MainWindow& window, const char* fileName) {
    std::string title = std::string("Marrowcleft ") + fileName;
    if (title.size() >= kTitleBytes) {
        size_t keep = kTitleBytes - 1;
        // The first byte dropped must not continue a character that is kept.
        while (keep > 0 && (static_cast<unsigned char>(title[keep]) & 0xC0) == 0x80)
            --keep;
        title.resize(keep);
    }
    window.SetWindowTitle(title.c_str());
}

// After a failed load the document still describes the file that was open; its path goes back
// with it, so that later writes and reopens do not act on the path that failed.
void RestorePreviousPath(MainWindow& window) {
    Document& doc = window.session().document;
    if (!doc.IsOpen())
        return;
    StorePath(doc, window.openedPath.c_str());
    SetFileName(doc);
}

}  // namespace

int OpenPath(MainWindow& window) {
    Session& session = window.session();
    Document& doc = session.document;
    window.ClickStop();
    SetFileName(doc);

    LoadRefusal why = LoadRefusal::None;
    if (!LoadDocument(doc, session.ring, &why)) {
        if (why == LoadRefusal::Unsupported)
            ShowMessageBox(&window, "このファイル形式には対応していません", nullptr,
                           MB_ICONEXCLAMATION);
        RestorePreviousPath(window);
        return 0;
    }
    window.openedPath = doc.path;

    ShowTitle(window, doc.fileName);
    window.slider->setMaximum(static_cast<int>(doc.totalFrames / doc.rate));
    window.slider->setValue(0);
    window.timeEdit->setText("00:00");
    InitChain(session.chain, doc.rate << doc.frameShift, 0);
    BuildZoomList(window);
    window.SetScrollRange(0, 0, 0, 0);
    // The view shows the empty region, the band the new format line and total.
    PaintView(window, 0);
    window.repaint();
    return 1;
}

void ReopenAfterWrite(MainWindow& window) {
    Session& session = window.session();
    Document& doc = session.document;
    if (PathExists(doc.path)) {
        OpenPath(window);
    } else {
        CloseDocument(doc, session.ring, session.chain);
        window.SetWindowTitle("Marrowcleft");
    }
    // A closed document leaves the view's surface as it was: it must show that no region is left.
    PaintView(window, 0);
    window.repaint();
}

int ChooseFile(MainWindow& window) {
    Document& doc = window.session().document;
    char buffer[kPathBufferBytes];
    std::memcpy(buffer, doc.path, sizeof buffer);

    FileDialogRequest request;
    request.owner = &window;
    request.buffer = buffer;
    request.bufferSize = sizeof buffer;
    request.filterName = "Wavファイル";
    request.filterPattern = "*.wav";
    request.flags = OFN_HIDEREADONLY;
    if (ShowOpenFileDialog(request)) {
        std::memcpy(doc.path, buffer, sizeof buffer);
        return 1;
    }
    ReportFileDialogError(&window);
    return 0;
}

void DropEntry(MainWindow& window, const char* path, QPoint dropPoint, bool ctrl) {
    if (!EndsInWav(path))
        return;
    Document& doc = window.session().document;
    if (std::strlen(path) > kMaxPathChars) {
        ReportPathTooLong(&window);
        return;
    }
    if (doc.IsOpen() && ctrl) {
        JoinDrop(window, path, dropPoint);
        return;
    }
    StorePath(doc, path);
    OpenPath(window);
}

void OpenArgument(MainWindow& window, int argc, char** argv) {
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            argument += ' ';
        argument += argv[i];
    }
    if (!StorePath(window.session().document, argument.c_str())) {
        ReportPathTooLong(&window);
        return;
    }
    OpenPath(window);
}
