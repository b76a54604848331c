#include "shell/FileEntries.h"

#include <QFile>
#include <QMimeData>
#include <QUrl>
#include <cstring>
#include <string>

#include "app/OpenFlow.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "join/JoinDialog.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"

int ChooseFile(WindowPort& w) {
    Document& doc = w.Records().document;
    QWidget* owner = OwnerWidget(w.Owner());
    char buffer[kPathBufferBytes];
    std::memcpy(buffer, doc.path, sizeof buffer);
    const FileDialogRequest request{.owner = owner, .buffer = buffer, .bufferSize = sizeof buffer,
                                    .filterName = texts::kWaveFiles, .filterPattern = "*.wav",
                                    .flags = OFN_HIDEREADONLY};
    if (ShowOpenFileDialog(request)) {
        std::memcpy(doc.path, buffer, sizeof buffer);
        return 1;
    }
    ReportFileDialogError(owner);
    return 0;
}

std::string FirstDroppedPath(const QMimeData& mime) {
    // The URI list itself, one URI a line, '#' lines are comments.
    for (const QByteArray& line : mime.data("text/uri-list").split('\n')) {
        const QByteArray uri = line.trimmed();
        if (!uri.startsWith("file://"))
            continue;
        // file://host/path: the path starts at the first '/' after the host, which is
        // empty or names this machine.
        const qsizetype slash = uri.indexOf('/', 7);
        if (slash >= 0)
            return QByteArray::fromPercentEncoding(uri.mid(slash)).toStdString();
    }
    for (const QUrl& url : mime.urls())
        if (url.isLocalFile())
            return QFile::encodeName(url.toLocalFile()).toStdString();
    return {};
}

void DropEntry(WindowPort& w, const char* path, QPoint dropPoint, bool ctrl) {
    if (!EndsInWav(path))
        return;
    Document& doc = w.Records().document;
    if (!PathFits(path)) {
        ReportPathTooLong(OwnerWidget(w.Owner()));
        return;
    }
    if (doc.IsOpen() && ctrl) {
        JoinDrop(w, path, dropPoint);
        return;
    }
    StorePath(doc, path);
    OpenPath(w);
}

void OpenArgument(WindowPort& w, int argc, char** argv) {
    std::string argument;
    for (int i = 1; i < argc; ++i) {
        if (i > 1)
            argument += ' ';
        argument += argv[i];
    }
    if (!StorePath(w.Records().document, argument.c_str())) {
        ReportPathTooLong(OwnerWidget(w.Owner()));
        return;
    }
    // Unlike the dialog and a drop, which stay silent, a file named at start that does not open
    // is told: an empty window alone would leave the user guessing.
    LoadRefusal why = LoadRefusal::None;
    if (OpenPath(w, &why) || argument.empty()) return;
    if (why != LoadRefusal::NotWave && why != LoadRefusal::Unreadable) return;
    const char* cause = why == LoadRefusal::NotWave      ? texts::kNotAWaveFile
                        : PathExists(argument.c_str()) ? texts::kFileUnreadable
                                                       : texts::kFileMissing;
    const std::string text = std::string(texts::kOpenFailed) + "\n" + cause + ": " + argument;
    ShowMessageBox(OwnerWidget(w.Owner()), text.c_str(), nullptr, MB_ICONEXCLAMATION);
}
