#include "join/JoinDialog.h"

#include <QCheckBox>
#include <QPushButton>
#include <optional>
#include <string>

#include "app/OpenFlow.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "dialogs/MetadataLine.h"
#include "dialogs/WriteFlow.h"
#include "join/JoinWriter.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"
#include "wave/SampleFormat.h"
#include "wave/WaveInfo.h"
#include "write/FixupPreview.h"

namespace {

enum JoinItem {
    ID_JOIN = 1, ID_CANCEL = 2, ID_FIRST = 1021, ID_SECOND = 1022, ID_FOLDER = 1023,
    ID_NAME = 1024, ID_CHOOSE = 1025, ID_OVERWRITE = 1031, ID_DELETE = 1036,
};

// The longest path, in characters, that still gets ".wav" appended.
constexpr size_t kLongestPathForExtension = 255;

// Numbers tried after the plain "-joined" name before giving up on finding a free one.
constexpr int kMostJoinedNumbers = 999;

// A name that no file in the first file's folder has: "take1-joined.wav", else
// "take1-joined-2.wav", "take1-joined-3.wav"… The first file's own name would always be refused.
std::string FreeJoinedName(const std::string& firstPath) {
    const std::string folder = FolderOf(firstPath);
    std::string stem = NameOf(firstPath);
    if (EndsInWav(stem.c_str()))
        stem.resize(stem.size() - 4);
    for (int n = 1; n <= kMostJoinedNumbers; ++n) {
        const std::string name =
            stem + "-joined" + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".wav";
        if (!PathExists((folder + name).c_str()))
            return name;
    }
    return stem + "-joined.wav";
}

// One file, by identity when both exist, by exact bytes otherwise: case matters here.
bool SameName(const std::string& a, const std::string& b) { return SamePath(a.c_str(), b.c_str()); }

class JoinDialog : public QDialog {
public:
    JoinDialog(QWidget* owner, const Document& doc, JoinJob& job)
        : QDialog(owner), first_(doc.path), second_(job.secondPath), job_(job) {
        BuildDialog(*this, JoinTemplate());
        QPoint outer = owner ? owner->frameGeometry().topLeft() : QPoint();
        move(outer.x() + job.dropPoint.x() - width() / 2, outer.y() + job.dropPoint.y());
        SetItemText(*this, ID_FIRST, first_);
        SetItemText(*this, ID_SECOND, second_);
        SetItemText(*this, ID_FOLDER, FolderOf(first_));
        SetItemText(*this, ID_NAME, FreeJoinedName(first_));
        ShowMetadataChoice(*this, PreviewJoin(first_.c_str(), second_.c_str()),
                           UpdatedIn::JoinedFile);
        // A file joined to itself is always written as a new file.
        if (SameName(first_, second_))
            DialogItemById<QCheckBox>(*this, ID_OVERWRITE)->setEnabled(false);
        auto click = [this](int id, auto handler) {
            connect(DialogItemById<QPushButton>(*this, id), &QPushButton::clicked, this, handler);
        };
        click(ID_JOIN, [this] { Accept(); });
        click(ID_CANCEL, [this] { done(-1); });
        click(ID_CHOOSE, [this] { Choose(); });
    }

    // Escape cancels.
    void reject() override { done(-1); }

private:
    std::string Composed() { return ItemText(*this, ID_FOLDER) + ItemText(*this, ID_NAME); }

    void Choose() {
        char buffer[kPathBufferBytes];
        CopyPath(buffer, Composed());
        const FileDialogRequest request{.owner = this, .buffer = buffer, .bufferSize = sizeof buffer,
                                        .filterName = texts::kWaveFiles, .filterPattern = "*.wav",
                                        .title = texts::kJoinFileName, .defaultExtension = "wav",
                                        .flags = OFN_OVERWRITEPROMPT};
        if (!ShowSaveFileDialog(request)) {
            ReportFileDialogError(this);
            return;
        }
        SetItemText(*this, ID_FOLDER, FolderOf(buffer));
        SetItemText(*this, ID_NAME, NameOf(buffer));
    }

    void Accept() {
        const bool overwrite = ItemChecked(*this, ID_OVERWRITE);
        const bool deleteSecond = ItemChecked(*this, ID_DELETE);
        std::string output = Composed();
        if (!EndsInWav(output.c_str()) && PathCharacters(output) <= kLongestPathForExtension)
            output += ".wav";
        if (!PathFits(output)) {
            ReportPathTooLong(this);
            return;
        }
        bool isFirst = SameName(output, first_);
        // By identity: writing over the second file under another spelling and then deleting
        // it would lose the joined result.
        bool isSecond = SameName(output, second_);
        if ((!overwrite && isFirst) || isSecond) {
            ShowMessageBox(this, texts::kSameNameAsSources, texts::kOutputFile, MB_OK);
            return;
        }
        bool inPlace = overwrite && isFirst;
        if (!inPlace && PathExists(output.c_str()) &&
            ShowMessageBox(this, texts::kOutputExists, texts::kOutputFile, MB_YESNO) != IDYES)
            return;
        CopyPath(job_.outputPath, output);
        job_.joinOverwrite = overwrite;
        job_.deleteSecond = deleteSecond;
        job_.fixMetadata = MetadataFixChosen(*this);
        done(0);
    }

    std::string first_, second_;
    JoinJob& job_;
};

void OpenInstead(WindowPort& w, const std::string& path) {
    CopyPath(w.Records().document.path, path);
    OpenPath(w);
}

// After a successful join (the writer has given an in-place result its output name): the
// deletion of the second file.
void FinishJoin(WindowPort& w, const JoinJob& job) {
    if (job.deleteSecond &&
        ShowMessageBox(OwnerWidget(w.Owner()), texts::kJoinedDeleteSecond, texts::kConfirmDelete,
                       MB_OKCANCEL) == IDOK)
        DeletePath(job.secondPath);
}

}  // namespace

int RunJoinDialog(QWidget* owner, const Document& doc, JoinJob& job) {
    JoinDialog dialog(owner, doc, job);
    return dialog.exec();
}

ProgressWorker JoinWorker(const char* outputPath, const char* firstPath, const char* secondPath,
                          bool overwrite, const FileStamp* expectedFirst, bool fixMetadata) {
    struct Job {
        PathBuffer output, first, second;
        bool overwrite;
        std::optional<FileStamp> stamp;
        bool fixMetadata;
    };
    const Job job{PathCopy(outputPath), PathCopy(firstPath), PathCopy(secondPath), overwrite,
                  expectedFirst ? std::optional(*expectedFirst) : std::nullopt, fixMetadata};
    return SavingWorker([job](ProgressTarget* progress) {
        return JoinWaveChecked(progress, job.output.data(), job.first.data(), job.second.data(),
                               job.overwrite, job.stamp ? &*job.stamp : nullptr, job.fixMetadata);
    });
}

void JoinDrop(WindowPort& w, const char* path, QPoint dropPoint) {
    Document& doc = w.Records().document;
    QWidget* owner = OwnerWidget(w.Owner());
    if (doc.damage != DataDamage::None) {
        ShowMessageBox(owner, texts::DamageText(doc.damage), nullptr, MB_ICONEXCLAMATION);
        return;
    }
    const std::string second = path;
    WaveInfo info;
    if (ReadWaveInfo(second.c_str(), &info) != WaveReadResult::Read)
        return;
    // What the samples mean, extensible fields included; the writer checks again.
    if (!SameSampleFormat(doc.fmtBody.data(), doc.fmtBody.size(), info.fmtBody.data(),
                          info.fmtBody.size())) {
        if (ShowMessageBox(owner, texts::kFormatsDiffer, texts::kCannotJoin,
                           MB_ICONQUESTION | MB_YESNO) == IDYES)
            OpenInstead(w, second);
        return;
    }
    JoinJob job;
    job.secondPath = second.c_str();
    job.dropPoint = dropPoint;
    if (RunJoinDialog(owner, doc, job) != 0)
        return;
    const uint64_t secondFrames = info.dataBytes / info.format.nBlockAlign;
    WriteDocument(w, {.worker = JoinWorker(job.outputPath, doc.path, job.secondPath,
                                           job.joinOverwrite, &doc.stamp, job.fixMetadata),
                      .firstPath = job.outputPath,
                      .outputs = {{job.outputPath, doc.totalFrames + secondFrames}},
                      .afterDone = [&] { FinishJoin(w, job); }});
}
