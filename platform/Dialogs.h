#pragma once
// Message boxes and the common file dialogs, as the program asks for them. Tests install a
// script that records each call and answers it; otherwise Qt's dialogs are shown.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <string>

constexpr unsigned MB_OK = 0x0, MB_OKCANCEL = 0x1, MB_YESNO = 0x4;
constexpr unsigned MB_ICONQUESTION = 0x20, MB_ICONEXCLAMATION = 0x30;
constexpr int IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7;
constexpr uint32_t FNERR_BUFFERTOOSMALL = 0x3003;
constexpr unsigned OFN_OVERWRITEPROMPT = 0x2, OFN_HIDEREADONLY = 0x4;

// What WindowPort::Owner() points at: the widget that a flow's dialogs are shown over.
struct DialogOwner {
    QWidget* widget = nullptr;
};
inline QWidget* OwnerWidget(DialogOwner* owner) { return owner ? owner->widget : nullptr; }

// Shows a message box owned by `owner`. Text and caption are shown in the window's language
// (platform/ShownText.h), so a caller passes a text of resources/Texts.h as it is; a text it
// has composed it translates piece by piece itself. A null caption shows "エラー". Returns IDOK,
// IDCANCEL, IDYES or IDNO.
int ShowMessageBox(QWidget* owner, const char* text, const char* caption, unsigned flags);

struct FileDialogRequest {
    QWidget* owner = nullptr;
    char* buffer = nullptr;          // initial file name in, chosen path out
    size_t bufferSize = 0;           // the buffer's bytes, NUL included
    const char* filterName = "";     // e.g. "Wavファイル", shown in the window's language
    const char* filterPattern = "";  // e.g. "*.wav"
    const char* title = nullptr;     // null: the dialog's own title; else as filterName
    const char* defaultExtension = nullptr;
    unsigned flags = 0;              // OFN_*
};
// 1 when the user confirmed (the path is in the buffer); 0 otherwise, with the reason in
// LastDialogError(): 0 for a cancel, FNERR_BUFFERTOOSMALL when the path does not fit.
int ShowOpenFileDialog(const FileDialogRequest& request);
int ShowSaveFileDialog(const FileDialogRequest& request);
uint32_t LastDialogError();

// Test seam. The calls hold the texts as they would be shown, in the window's language.
struct MessageBoxCall {
    QWidget* owner;
    std::string text;
    std::string caption;  // "" for a null caption
    bool nullCaption;
    unsigned flags;
};
struct FileDialogCall {
    QWidget* owner;
    bool save;
    std::string initial;
    std::string filterName, filterPattern, title, defaultExtension;
    unsigned flags;
};
struct FileDialogAnswer {
    int confirmed = 0;
    std::string path;    // copied into the buffer when confirmed (cut error when too long)
    uint32_t error = 0;  // when not confirmed
};
struct DialogScript {
    std::function<int(const MessageBoxCall&)> messageBox;
    std::function<FileDialogAnswer(const FileDialogCall&)> fileDialog;
};
void SetDialogScript(DialogScript* script);  // null: real dialogs
