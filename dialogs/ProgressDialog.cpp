#include "dialogs/ProgressDialog.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <system_error>

#include "platform/Dialogs.h"
#include "platform/ShownText.h"
#include "resources/DialogTemplate.h"
#include "resources/Texts.h"

namespace {

constexpr int kLabelId = 1030;
constexpr int kBarId = 1029;
constexpr int kCancelId = 2;

}  // namespace

PathBuffer PathCopy(const char* path) {
    PathBuffer buffer{};
    if (path)
        for (size_t i = 0; i + 1 < buffer.size() && path[i]; ++i)
            buffer[i] = path[i];
    return buffer;
}

void ProgressChannel::Post(const char* path, uint32_t value) {
    if (value == lastValue_ && lastPath_ == (path ? path : "")) return;
    lastValue_ = value;
    lastPath_ = path ? path : "";
    ProgressDialog* dialog = &dialog_;
    QString text = QString::fromUtf8(path ? path : "");
    QMetaObject::invokeMethod(
        dialog, [dialog, text, value] { dialog->ShowProgress(text, int(value)); },
        Qt::QueuedConnection);
}

int ProgressChannel::ShowMessage(const char* text, const char* caption, unsigned flags) {
    ProgressDialog* dialog = &dialog_;
    int answer = 0;
    QMetaObject::invokeMethod(
        dialog, [&] { answer = ShowMessageBox(dialog, text, caption, flags); },
        Qt::BlockingQueuedConnection);
    return answer;
}

void ProgressChannel::End(ProgressEnd end) {
    ProgressDialog* dialog = &dialog_;
    QMetaObject::invokeMethod(dialog, [dialog, end] { dialog->done(int(end)); },
                              Qt::QueuedConnection);
}

ProgressDialog::ProgressDialog(QWidget* owner, ProgressWorker worker, const QString& firstPath,
                               std::atomic<bool>* cancel)
    : QDialog(owner), worker_(std::move(worker)), cancel_(cancel), channel_(*this) {
    BuildDialog(*this, cancel ? CancellableProgressTemplate() : ProgressTemplate());
    DialogItemById<QProgressBar>(*this, kBarId)->setRange(0, 256);
    if (cancel)
        connect(DialogItemById<QPushButton>(*this, kCancelId), &QPushButton::clicked, this,
                &ProgressDialog::RequestCancel);
    ShowProgress(firstPath, 0);
}

// The dialog outlives its worker: posts made before the thread ends reach a live object.
ProgressDialog::~ProgressDialog() {
    if (thread_.joinable())
        thread_.join();
}

void ProgressDialog::ShowProgress(const QString& path, int value) {
    if (ended_)
        return;
    QLabel* label = DialogItemById<QLabel>(*this, kLabelId);
    label->setText(label->fontMetrics().elidedText(path, Qt::ElideMiddle, label->width()));
    label->setToolTip(path);
    DialogItemById<QProgressBar>(*this, kBarId)->setValue(value);
}

void ProgressDialog::done(int result) {
    ended_ = true;
    QDialog::done(result);
}

// Started from the event loop rather than from show(): a thread that fails to start ends the
// dialog at once, and that end must reach a running modal loop.
void ProgressDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (started_)
        return;
    started_ = true;
    QMetaObject::invokeMethod(this, &ProgressDialog::StartWorker, Qt::QueuedConnection);
}

void ProgressDialog::StartWorker() {
    try {
        thread_ = std::thread([this] { worker_(channel_); });
    } catch (const std::system_error&) {
        ShowMessageBox(this, texts::kThreadFailed, nullptr, MB_OK);
        done(int(ProgressEnd::NotStarted));
    }
}

// The worker stops at its next look at the flag and ends the dialog itself.
void ProgressDialog::RequestCancel() {
    if (!cancel_) return;
    cancel_->store(true);
    DialogItemById<QPushButton>(*this, kCancelId)->setEnabled(false);
}

// No key and no close request ends a write in progress; where it can be cancelled, Escape and
// the close request ask for that.
void ProgressDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) RequestCancel();
    event->accept();
}

void ProgressDialog::closeEvent(QCloseEvent* event) {
    RequestCancel();
    event->ignore();
}

ProgressEnd RunProgressDialog(QWidget* owner, ProgressWorker worker, const char* firstPath,
                              std::atomic<bool>* cancel, const char* title) {
    ProgressDialog dialog(owner, std::move(worker), QString::fromUtf8(firstPath ? firstPath : ""),
                          cancel);
    if (title) dialog.setWindowTitle(QCoreApplication::translate("Progress", title));
    return ProgressEnd(dialog.exec());
}

std::string SaveFailedText(const WriteOutcome& outcome) {
    const char* first = outcome.aftermath == Aftermath::Complete    ? texts::kChangeCompleteUnconfirmed
                        : outcome.aftermath == Aftermath::Finishing ? texts::kChangeCommittedUnfinished
                                                                    : texts::kSaveFailed;
    std::string text =
        (ShownText(first) + "\n" + ShownText(texts::CauseText(outcome.result))).toStdString();
    if (!outcome.path.empty())
        text += ": " + outcome.path;
    const char* next = outcome.aftermath == Aftermath::Finishing ? texts::kFinishedAtNextOpen
                       : outcome.aftermath == Aftermath::Undoing ? texts::kUndoneAtNextOpen
                       : outcome.aftermath == Aftermath::Settling ? texts::kSettledAtNextOpen
                                                                  : nullptr;
    if (next)
        text += "\n" + ShownText(next).toStdString() + ": " + outcome.pendingPath;
    return text;
}

ProgressWorker SavingWorker(std::function<WriteOutcome(ProgressTarget* progress)> write) {
    return [write = std::move(write)](ProgressChannel& channel) {
        const WriteOutcome outcome = write(&channel);
        if (outcome.Ok() || outcome.result == WriteResult::Cancelled) {
            channel.End(outcome.Ok() ? ProgressEnd::Done : ProgressEnd::Cancelled);
            return;
        }
        // A signal stopped the write: the program ends by it once the dialog is gone.
        if (outcome.result == WriteResult::Interrupted) {
            channel.End(ProgressEnd::Failed);
            return;
        }
        channel.ShowMessage(SaveFailedText(outcome).c_str(), nullptr, MB_OK);
        channel.End(ProgressEnd::Failed);
    };
}
