#include "divide/DivideDialog.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <optional>
#include <string>
#include <vector>

#include "app/Session.h"
#include "app/WindowPort.h"
#include "dialogs/MetadataLine.h"
#include "dialogs/WriteFlow.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"
#include "view/TimeText.h"
#include "write/FixupPreview.h"

namespace {

enum DivideItem {
    ID_OK = 1, ID_CANCEL = 2, ID_FIRSTNAME = 1021, ID_SECONDNAME = 1022, ID_FOLDER = 1024,
    ID_FOLDERBUTTON = 1025, ID_TIME = 1028, ID_OVERWRITE = 1031, ID_DISCARDSECOND = 1032,
    ID_DISCARDFIRST = 1033,
};

// The file name with everything from its last dot replaced by `suffix`; a name without a dot
// keeps all of it.
std::string SuggestedName(const std::string& fileName, const char* suffix) {
    return fileName.substr(0, fileName.rfind('.')) + suffix;
}

std::string TimeText(uint32_t frame, uint32_t rate) {
    char time[32];
    FormatTimeText(time, sizeof time, frame, rate);
    return QCoreApplication::translate("Divide", "Divide Point = %1").arg(time).toStdString();
}

class DivideDialog : public QDialog {
public:
    DivideDialog(QWidget* owner, const Document& doc, uint32_t divideFrame, SplitJob& job,
                 bool* overwrite)
        : QDialog(owner), source_(doc.path), job_(job), overwrite_(overwrite) {
        BuildDialog(*this, DivideTemplate());
        SetItemText(*this, ID_FOLDER, FolderOf(source_));
        SetItemText(*this, ID_FIRSTNAME, SuggestedName(NameOf(source_), "a"));
        SetItemText(*this, ID_SECONDNAME, SuggestedName(NameOf(source_), "b"));
        SetItemText(*this, ID_TIME, TimeText(divideFrame, doc.rate));
        ShowMetadataChoice(*this, PreviewDivide(doc.path, divideFrame), UpdatedIn::EachPart);
        auto click = [this](int id, auto handler) {
            connect(DialogItemById<QPushButton>(*this, id), &QPushButton::clicked, this, handler);
        };
        click(ID_OK, [this] { Accept(); });
        click(ID_CANCEL, [this] { done(-1); });
        click(ID_FOLDERBUTTON, [this] { PickFolder(); });
        FollowDiscard(ID_DISCARDFIRST, ID_FIRSTNAME);
        FollowDiscard(ID_DISCARDSECOND, ID_SECONDNAME);
    }

    // Escape and the close box cancel.
    void reject() override { done(-1); }

private:
    void FollowDiscard(int boxId, int editId) {
        QLineEdit* edit = DialogItemById<QLineEdit>(*this, editId);
        connect(DialogItemById<QCheckBox>(*this, boxId), &QCheckBox::toggled, edit,
                [edit](bool discarded) { edit->setEnabled(!discarded); });
    }

    // The user picks any file in the wanted folder; its folder goes into the folder edit.
    void PickFolder() {
        char buffer[kPathBufferBytes];
        CopyPath(buffer, ItemText(*this, ID_FOLDER) + NameOf(source_));
        const FileDialogRequest request{.owner = this, .buffer = buffer, .bufferSize = sizeof buffer,
                                        .filterName = texts::kFolders, .filterPattern = "*.*",
                                        .title = texts::kChooseFolder, .flags = OFN_HIDEREADONLY};
        if (ShowOpenFileDialog(request))
            SetItemText(*this, ID_FOLDER, FolderOf(buffer));
        else
            ReportFileDialogError(this);
    }

    // 1 when output `index` (0 or 1) at `path` may be written; else the user has been told why.
    int OutputAllowed(int index, const std::string& path, bool overwrite) {
        if (!PathExists(path.c_str()))
            return 1;
        // Both exist here: the same file under any spelling, and never another file whose name
        // differs only in case.
        bool isSource = SamePath(path.c_str(), source_.c_str()) != 0;
        // The first part may replace the source only when the source is cut in place.
        if (isSource && (index == 1 || !overwrite)) {
            ShowMessageBox(this, texts::kSameNameAsSource,
                           index == 0 ? texts::kFirstFileError : texts::kSecondFileError, MB_OK);
            return 0;
        }
        const char* question = index == 0 ? texts::kFirstFileExists : texts::kSecondFileExists;
        return ShowMessageBox(this, question, index == 0 ? texts::kFirstFile : texts::kSecondFile,
                              MB_OKCANCEL) == IDOK;
    }

    void Accept() {
        // The names are used as typed: ".wav" always follows, no separator is put in.
        std::string folder = ItemText(*this, ID_FOLDER);
        std::string paths[2] = {folder + ItemText(*this, ID_FIRSTNAME) + ".wav",
                                folder + ItemText(*this, ID_SECONDNAME) + ".wav"};
        const bool overwrite = ItemChecked(*this, ID_OVERWRITE);
        const bool discard[2] = {ItemChecked(*this, ID_DISCARDFIRST) != 0,
                                 ItemChecked(*this, ID_DISCARDSECOND) != 0};
        if (discard[0] && discard[1]) {
            ShowMessageBox(this, texts::kBothDiscarded, nullptr, MB_OK);
            return;
        }
        for (int i = 0; i < 2; ++i)
            if (!discard[i] && !PathFits(paths[i])) {
                ReportPathTooLong(this);
                return;
            }
        for (int i = 0; i < 2; ++i)
            if (!discard[i] && !OutputAllowed(i, paths[i], overwrite))
                return;
        CopyPath(job_.outputs[0].path, paths[0]);
        CopyPath(job_.outputs[1].path, paths[1]);
        job_.outputs[0].discard = discard[0];
        job_.outputs[1].discard = discard[1];
        job_.fixMetadata = MetadataFixChosen(*this);
        *overwrite_ = overwrite;
        done(0);
    }

    std::string source_;
    SplitJob& job_;
    bool* overwrite_;
};

}  // namespace

int RunDivideDialog(QWidget* owner, const Document& doc, uint32_t divideFrame, SplitJob& job,
                    bool* overwrite) {
    DivideDialog dialog(owner, doc, divideFrame, job, overwrite);
    return dialog.exec();
}

ProgressWorker SplitWorker(const char* sourcePath, const SplitOutput outputs[2], bool overwrite,
                           const FileStamp* expectedSource, bool fixMetadata) {
    struct Job {
        PathBuffer source, first, second;
        SplitOutput outputs[2];
        bool overwrite;
        std::optional<FileStamp> stamp;
        bool fixMetadata;
    };
    Job job{PathCopy(sourcePath), PathCopy(outputs[0].path), PathCopy(outputs[1].path),
            {outputs[0], outputs[1]}, overwrite,
            expectedSource ? std::optional(*expectedSource) : std::nullopt, fixMetadata};
    return SavingWorker([job](ProgressTarget* progress) mutable {
        job.outputs[0].path = job.first.data();
        job.outputs[1].path = job.second.data();
        return SplitWaveChecked(progress, job.source.data(), job.outputs, 2, job.overwrite,
                                job.stamp ? &*job.stamp : nullptr, job.fixMetadata);
    });
}

namespace {

// The outputs the divide keeps, in the file's order.
std::vector<WrittenFile> KeptOutputs(const SplitJob& job) {
    std::vector<WrittenFile> kept;
    for (const SplitOutput& output : job.outputs)
        if (!output.discard)
            kept.push_back({output.path, uint64_t{output.endFrame} - output.firstFrame});
    return kept;
}

// The output the writer makes first: an in-place divide writes the second part before it cuts
// the source down to the first.
const char* FirstWrittenPath(const SplitJob& job, bool overwrite) {
    const SplitOutput& first = job.outputs[overwrite ? 1 : 0];
    return first.discard ? job.outputs[overwrite ? 0 : 1].path : first.path;
}

}  // namespace

void DivideCommand(WindowPort& w) {
    Session& session = w.Records();
    Document& doc = session.document;
    if (doc.damage != DataDamage::None) {
        ShowMessageBox(OwnerWidget(w.Owner()), texts::DamageText(doc.damage), nullptr,
                       MB_ICONEXCLAMATION);
        return;
    }
    uint32_t divideFrame = session.region.regionStart + session.view.dividePoint;
    SplitJob job{};
    job.outputs[0] = {0, divideFrame, job.firstPathBuffer, 0};
    job.outputs[1] = {divideFrame, doc.totalFrames, job.secondPathBuffer, 0};
    bool overwrite = false;
    if (RunDivideDialog(OwnerWidget(w.Owner()), doc, divideFrame, job, &overwrite) != 0)
        return;
    WriteDocument(w, {.worker = SplitWorker(doc.path, job.outputs, overwrite, &doc.stamp,
                                            job.fixMetadata),
                      .firstPath = FirstWrittenPath(job, overwrite),
                      .outputs = KeptOutputs(job),
                      .afterDone = {}});
}
