#include "platform/Dialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <cstring>

#include "platform/PathText.h"
#include "platform/ShownText.h"

namespace {

DialogScript* g_script = nullptr;
uint32_t g_lastError = 0;

// What a call records of a text: its translation, or its own bytes where it has none (a
// composed text with a path need not be UTF-8).
std::string ShownBytes(const char* text) {
    const QString shown = ShownText(text);
    return shown == QString::fromUtf8(text) ? std::string(text) : shown.toStdString();
}

QMessageBox::Icon IconOf(unsigned flags) {
    switch (flags & 0xF0) {
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButtons ButtonsOf(unsigned flags) {
    switch (flags & 0x0F) {
    case MB_OKCANCEL: return QMessageBox::Ok | QMessageBox::Cancel;
    case MB_YESNO: return QMessageBox::Yes | QMessageBox::No;
    default: return QMessageBox::Ok;
    }
}

int AnswerOf(int button, unsigned flags) {
    switch (button) {
    case QMessageBox::Ok: return IDOK;
    case QMessageBox::Yes: return IDYES;
    case QMessageBox::No: return IDNO;
    case QMessageBox::Cancel: return IDCANCEL;
    default:
        // Closed without a button: the box's way out.
        return (flags & 0x0F) == MB_YESNO ? IDNO : (flags & 0x0F) == MB_OKCANCEL ? IDCANCEL : IDOK;
    }
}

// Puts `path` into the request's buffer; fails with FNERR_BUFFERTOOSMALL when it does not fit
// or has more characters than a path may have.
int DeliverPath(const FileDialogRequest& request, const std::string& path) {
    if (!request.buffer || path.size() + 1 > request.bufferSize || !PathFits(path)) {
        g_lastError = FNERR_BUFFERTOOSMALL;
        return 0;
    }
    std::memcpy(request.buffer, path.c_str(), path.size() + 1);
    return 1;
}

int RunFileDialog(const FileDialogRequest& request, bool save) {
    g_lastError = 0;
    const std::string initial = request.buffer ? request.buffer : "";
    if (g_script) {
        FileDialogAnswer answer;
        if (g_script->fileDialog) {
            const FileDialogCall call{request.owner,
                                      save,
                                      initial,
                                      ShownBytes(request.filterName ? request.filterName : ""),
                                      request.filterPattern ? request.filterPattern : "",
                                      ShownBytes(request.title ? request.title : ""),
                                      request.defaultExtension ? request.defaultExtension : "",
                                      request.flags};
            answer = g_script->fileDialog(call);
        }
        if (answer.confirmed)
            return DeliverPath(request, answer.path);
        g_lastError = answer.error;
        return 0;
    }

    QFileDialog dialog(request.owner);
    if (request.title)
        dialog.setWindowTitle(ShownText(request.title));
    // "*.*" is every file to the program; here it would pass over names without a dot.
    const char* pattern = std::strcmp(request.filterPattern, "*.*") == 0 ? "*" : request.filterPattern;
    dialog.setNameFilter(ShownText(request.filterName) + " (" + QString::fromUtf8(pattern) + ")");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // A typed name of a file that does not exist is accepted; the caller's open then fails.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(request.flags & OFN_OVERWRITEPROMPT));
    if (request.defaultExtension)
        dialog.setDefaultSuffix(QString::fromUtf8(request.defaultExtension));
    if (!initial.empty()) {
        const QFileInfo info(QFile::decodeName(QByteArray::fromStdString(initial)));
        if (info.isDir()) {
            dialog.setDirectory(info.absoluteFilePath());
        } else {
            dialog.setDirectory(info.absolutePath());
            dialog.selectFile(info.fileName());
        }
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return 0;
    return DeliverPath(request, QFile::encodeName(dialog.selectedFiles().first()).toStdString());
}

}  // namespace

int ShowMessageBox(QWidget* owner, const char* text, const char* caption, unsigned flags) {
    text = text ? text : "";
    if (g_script) {
        const MessageBoxCall call{owner, ShownBytes(text), caption ? ShownBytes(caption) : "",
                                  caption == nullptr, flags};
        return g_script->messageBox ? g_script->messageBox(call) : IDOK;
    }
    QMessageBox box(IconOf(flags), ShownText(caption ? caption : "エラー"), ShownText(text),
                    ButtonsOf(flags), owner);
    return AnswerOf(box.exec(), flags);
}

int ShowOpenFileDialog(const FileDialogRequest& request) { return RunFileDialog(request, false); }

int ShowSaveFileDialog(const FileDialogRequest& request) { return RunFileDialog(request, true); }

uint32_t LastDialogError() { return g_lastError; }

void SetDialogScript(DialogScript* script) { g_script = script; }
