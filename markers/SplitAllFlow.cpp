#include "markers/SplitAllFlow.h"

#include <QCoreApplication>
#include <atomic>

#include "app/Session.h"
#include "app/WindowPort.h"
#include "dialogs/WriteFlow.h"
#include "markers/SplitAllDialog.h"
#include "platform/Dialogs.h"
#include "resources/Texts.h"

namespace {

// The writer's own copies of what it writes, made before its thread starts.
ProgressWorker SplitAllWorker(const char* sourcePath, const SplitAllChoice& choice,
                              const FileStamp& stamp, const std::atomic<bool>* cancel) {
    return SavingWorker([source = std::string(sourcePath), parts = choice.parts,
                         fixMetadata = choice.fixMetadata, overwrite = choice.overwrite, stamp,
                         cancel](ProgressTarget* progress) {
        const BatchOptions options{.replaceExisting = overwrite,
                                   .fixMetadata = fixMetadata,
                                   .progress = progress,
                                   .cancel = cancel,
                                   .expectedSource = &stamp};
        return SplitIntoParts(source.c_str(), parts, options).outcome;
    });
}

std::vector<WrittenFile> WrittenFiles(const SplitAllChoice& choice) {
    std::vector<WrittenFile> files;
    for (const PartSpec& part : choice.parts)
        files.push_back({part.path, part.endFrame - part.firstFrame});
    return files;
}

}  // namespace

void SplitAllCommand(WindowPort& w) {
    const Session& s = w.Records();
    const Document& doc = s.document;
    QWidget* owner = OwnerWidget(w.Owner());
    if (!doc.IsOpen()) return;
    if (doc.damage != DataDamage::None) {
        ShowMessageBox(owner, texts::DamageText(doc.damage), nullptr, MB_ICONEXCLAMATION);
        return;
    }
    if (CutFrames(s.points.list.points, doc.totalFrames).empty()) {
        ShowMessageBox(owner, texts::kNoPointsToSplit, nullptr, MB_ICONEXCLAMATION);
        return;
    }
    SplitAllChoice choice;
    if (!RunSplitAllDialog(owner, s, &choice)) return;
    std::atomic<bool> cancel{false};
    const ProgressEnd end =
        WriteDocument(w, {.worker = SplitAllWorker(doc.path, choice, doc.stamp, &cancel),
                          .firstPath = choice.parts.front().path,
                          .outputs = WrittenFiles(choice),
                          .afterDone = {},
                          .cancel = &cancel});
    if (end == ProgressEnd::Cancelled) {
        const QString said = QCoreApplication::translate(
            "Status", "キャンセルしました。何も書き込んでいません。元ファイルはそのままです");
        w.ShowStatus(said.toUtf8().constData());
    }
}
