#include "markers/PointFileFlow.h"

#include <QCoreApplication>

#include "app/PointEdits.h"
#include "app/PointFiles.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "platform/Dialogs.h"
#include "platform/PathText.h"
#include "platform/ShownText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"
#include "view/TimeText.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Points", text); }

// A message of Texts.h, then the lines after it, in the window's language.
void Tell(QWidget* owner, const char* text, const QString& more) {
    const QString whole = more.isEmpty() ? ShownText(text) : ShownText(text) + "\n" + more;
    ShowMessageBox(owner, whole.toUtf8().constData(), nullptr, MB_ICONEXCLAMATION);
}

// What the user chose in the file dialog, or nothing; a dialog that failed has said why.
std::optional<std::string> ChosenFile(const FileDialogRequest& request, bool save) {
    if (save ? ShowSaveFileDialog(request) : ShowOpenFileDialog(request))
        return std::string(request.buffer);
    ReportFileDialogError(request.owner);
    return std::nullopt;
}

// Why the file `name` was refused, for the second line of the message.
QString FaultLines(const ImportedPoints& imported, const std::string& name, uint32_t rate) {
    if (imported.pastEnd) {
        char time[32];
        const uint64_t frame = std::min<uint64_t>(imported.pastEnd->frame, UINT32_MAX);
        FormatTimeText(time, sizeof time, uint32_t(frame), rate);
        return Tr("%1 %2 行目: %3")
            .arg(QString::fromStdString(name))
            .arg(imported.pastEnd->line)
            .arg(QString::fromLatin1(time));
    }
    const PointFileRead& read = imported.read;
    QString line = ShownText(texts::PointFileFaultText(read.fault));
    if (!read.text.empty()) line += ": " + QString::fromStdString(OneLineLabel(read.text));
    if (read.line == 0) return QString::fromStdString(name) + ": " + line;
    return Tr("%1 %2 行目: %3").arg(QString::fromStdString(name)).arg(read.line).arg(line);
}

}  // namespace

void ImportPointsCommand(WindowPort& w) {
    const Document& doc = w.Records().document;
    QWidget* owner = OwnerWidget(w.Owner());
    if (!doc.IsOpen()) return;
    char buffer[kPathBufferBytes];
    CopyPath(buffer, FolderOf(doc.path));
    const std::optional<std::string> path =
        ChosenFile({.owner = owner, .buffer = buffer, .bufferSize = sizeof buffer,
                    .filterName = texts::kPointFiles, .filterPattern = "*.*",
                    .title = texts::kImportPoints, .flags = OFN_HIDEREADONLY},
                   false);
    if (!path) return;
    std::string text;
    const TextFileRead read = ReadTextFile(path->c_str(), &text);
    if (read != TextFileRead::Read) {
        Tell(owner,
             read == TextFileRead::TooLarge ? texts::kPointFileTooLarge
                                            : texts::kPointFileUnreadable,
             QString::fromStdString(*path));
        return;
    }
    const std::string name = NameOf(*path);
    const ImportedPoints imported = ImportPoints(name, text, doc.rate, doc.totalFrames);
    if (!imported.Ok()) {
        Tell(owner, imported.pastEnd ? texts::kPointPastEnd : texts::kPointFileUnreadable,
             FaultLines(imported, name, doc.rate));
        return;
    }
    std::vector<CutPoint> points;
    // A point at the very end starts no part.
    for (const CutPoint& point : imported.read.points)
        if (point.frame < doc.totalFrames) points.push_back(point);
    const size_t added = AddFoundPoints(w, std::move(points));
    w.ShowStatus(Tr("分割点を %1 個加えました").arg(added).toUtf8().constData());
}

void ExportPointsCommand(WindowPort& w) {
    const Session& s = w.Records();
    const Document& doc = s.document;
    QWidget* owner = OwnerWidget(w.Owner());
    if (!doc.IsOpen()) return;
    if (s.points.list.points.empty()) {
        ShowMessageBox(owner, texts::kNoPointsToExport, nullptr, MB_ICONEXCLAMATION);
        return;
    }
    char buffer[kPathBufferBytes];
    const std::string fileName = NameOf(doc.path);
    CopyPath(buffer, FolderOf(doc.path) + fileName.substr(0, fileName.rfind('.')) + ".txt");
    const std::optional<std::string> path =
        ChosenFile({.owner = owner, .buffer = buffer, .bufferSize = sizeof buffer,
                    .filterName = texts::kPointFiles, .filterPattern = "*.cue *.txt",
                    .title = texts::kExportPoints, .defaultExtension = "txt",
                    .flags = OFN_OVERWRITEPROMPT | OFN_HIDEREADONLY},
                   true);
    if (!path) return;
    std::vector<RoundedPoint> rounded;
    const std::string text =
        ExportPoints(s.points.list, NameOf(*path), doc.rate, fileName, &rounded);
    if (!WriteTextFile(path->c_str(), text)) {
        Tell(owner, texts::kSaveFailed, QString::fromStdString(*path));
        return;
    }
    if (!rounded.empty())
        Tell(owner, texts::kPointsRounded, Tr("%1 個").arg(rounded.size()));
    const QString written = QString::fromStdString(NameOf(*path));
    w.ShowStatus(Tr("分割点を %1 に書き出しました").arg(written).toUtf8().constData());
}
