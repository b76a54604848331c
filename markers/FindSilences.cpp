#include "markers/FindSilences.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <atomic>
#include <memory>

#include "app/PointEdits.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "dialogs/ProgressDialog.h"
#include "platform/Dialogs.h"
#include "points/PointText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"

namespace {

enum SilenceItem { ID_OK = 1, ID_CANCEL = 2, ID_LEVEL = 1021, ID_LENGTH = 1022 };

// Dialog 121: the rule as the command line's --silence-below and --silence-min read it.
class SilenceDialog : public QDialog {
public:
    SilenceDialog(QWidget* owner, uint32_t rate, SilenceRule& rule)
        : QDialog(owner), rate_(rate), rule_(rule) {
        BuildDialog(*this, SilenceTemplate());
        SetItemText(*this, ID_LEVEL, "-50");
        SetItemText(*this, ID_LENGTH, "0.5");
        connect(DialogItemById<QPushButton>(*this, ID_OK), &QPushButton::clicked, this,
                [this] { Accept(); });
        connect(DialogItemById<QPushButton>(*this, ID_CANCEL), &QPushButton::clicked, this,
                [this] { done(-1); });
    }
    void reject() override { done(-1); }

private:
    void Accept() {
        const std::optional<double> level = ParseDecibels(ItemText(*this, ID_LEVEL));
        if (!level) {
            ShowMessageBox(this, texts::kBadSilenceLevel, nullptr, MB_ICONEXCLAMATION);
            return;
        }
        const std::optional<PointText> length = ParsePoint(ItemText(*this, ID_LENGTH));
        const std::optional<uint64_t> frames =
            length ? length->Frames(rate_, Rounding::Up) : std::nullopt;
        if (!frames) {
            ShowMessageBox(this, texts::kBadSilenceLength, nullptr, MB_ICONEXCLAMATION);
            return;
        }
        rule_ = {.decibels = *level, .minFrames = *frames};
        done(0);
    }

    uint32_t rate_;
    SilenceRule& rule_;
};

QString Tr(const char* text) { return QCoreApplication::translate("Points", text); }

}  // namespace

void FindSilencesCommand(WindowPort& w) {
    const Document& doc = w.Records().document;
    if (!doc.IsOpen()) return;
    SilenceRule rule;
    SilenceDialog dialog(OwnerWidget(w.Owner()), doc.rate, rule);
    if (dialog.exec() == 0) FindSilencesWith(w, rule);
}

void FindSilencesWith(WindowPort& w, const SilenceRule& rule) {
    const Document& doc = w.Records().document;
    if (!doc.IsOpen()) return;
    // The frames the document holds, as the view and the divide count them.
    const SampleSource source{.path = doc.path, .dataOffset = doc.dataOffset,
                              .frames = doc.totalFrames, .format = doc.format};
    // The worker writes the runs here; the dialog's end is the handshake that hands them over.
    auto found = std::make_shared<QuietRunScan>();
    std::atomic<bool> cancel{false};
    const ProgressEnd end = RunProgressDialog(
        OwnerWidget(w.Owner()),
        [source, rule, found, &cancel](ProgressChannel& channel) {
            *found = FindQuietRuns(source, 0, source.frames, rule, &channel, &cancel);
            if (found->end == ScanEnd::ReadFailed)
                channel.ShowMessage(texts::kCannotReadSamples, nullptr, MB_OK);
            channel.End(found->end == ScanEnd::Done        ? ProgressEnd::Done
                        : found->end == ScanEnd::Cancelled ? ProgressEnd::Cancelled
                                                           : ProgressEnd::Failed);
        },
        doc.path, &cancel, "無音を探しています");
    if (end != ProgressEnd::Done) return;
    std::vector<CutPoint> points;
    for (uint64_t frame : GapMiddles(found->runs, source.frames))
        points.push_back({frame, "", "", 0});
    if (points.empty()) {
        w.ShowStatus(Tr("無音は見つかりませんでした").toUtf8().constData());
        return;
    }
    const size_t added = AddFoundPoints(w, std::move(points));
    w.ShowStatus(Tr("分割点を %1 個加えました").arg(added).toUtf8().constData());
}
