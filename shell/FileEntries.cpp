#include "shell/FileEntries.h"

#include <cstring>
#include <string>

#include "app/OpenFlow.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "join/JoinDialog.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "resources/DialogTemplate.h"

int ChooseFile(WindowPort& w) {
    Document& doc = w.Records().document;
    QWidget* owner = OwnerWidget(w.Owner());
    char buffer[kPathBufferBytes];
    std::memcpy(buffer, doc.path, sizeof buffer);
    const FileDialogRequest request{.owner = owner, .buffer = buffer, .bufferSize = sizeof buffer,
                                    .filterName = "Wavファイル", .filterPattern = "*.wav",
                                    .flags = OFN_HIDEREADONLY};
    if (ShowOpenFileDialog(request)) {
        std::memcpy(doc.path, buffer, sizeof buffer);
        return 1;
    }
    ReportFileDialogError(owner);
    return 0;
}

void DropEntry(WindowPort& w, const char* path, QPoint dropPoint, bool ctrl) {
    if (!EndsInWav(path))
        return;
    Document& doc = w.Records().document;
    if (std::strlen(path) > kMaxPathChars) {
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
    OpenPath(w);
}
