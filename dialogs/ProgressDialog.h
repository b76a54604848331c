#pragma once
// The modal "saving file" dialog: runs one writer (or a scan) on a worker thread, shows the path
// being written and a bar of 0..256, and is ended only by its worker. Given a cancel flag it has
// a Cancel button (and Escape) that sets the flag; the worker sees it and ends the dialog.
#include <QDialog>
#include <array>
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/File.h"
#include "platform/Progress.h"
#include "write/WriteResult.h"

// How a progress dialog ended: its worker wrote, its worker failed (and has said so), the
// worker's thread never started (and the user has been told), or the user cancelled and the
// worker stopped.
enum class ProgressEnd { Done = 1, Failed, NotStarted, Cancelled };

// A worker's own copy of a path, made before its thread starts.
using PathBuffer = std::array<char, kPathBufferBytes>;
PathBuffer PathCopy(const char* path);

class ProgressDialog;

// What a worker may do with its dialog, from the worker thread.
class ProgressChannel : public ProgressTarget {
public:
    explicit ProgressChannel(ProgressDialog& dialog) : dialog_(dialog) {}
    // Queues the path (copied) and the value for the dialog; never waits. The same path and
    // value as the last post are not queued again: a scan reports far more often than the bar
    // can move.
    void Post(const char* path, uint32_t value) override;
    // Shows a message box owned by the dialog on the UI thread and waits for the answer.
    int ShowMessage(const char* text, const char* caption, unsigned flags);
    // Ends the dialog with `end` (queued); the worker posts nothing after this.
    void End(ProgressEnd end);

private:
    ProgressDialog& dialog_;
    std::string lastPath_;  // worker thread only
    uint32_t lastValue_ = UINT32_MAX;
};

// A worker routine. It runs on its own thread and holds its own copies of the job's values.
using ProgressWorker = std::function<void(ProgressChannel& channel)>;

class ProgressDialog : public QDialog {
    Q_OBJECT
public:
    // `firstPath` is shown from the first paint, until the worker names what it writes. With
    // `cancel`, the dialog has a Cancel button that sets it; it must outlive the dialog.
    ProgressDialog(QWidget* owner, ProgressWorker worker, const QString& firstPath = {},
                   std::atomic<bool>* cancel = nullptr);
    ~ProgressDialog() override;

    // Sets the label (a path too long for it loses its middle) and the bar; progress arriving
    // after the dialog has ended is dropped.
    void ShowProgress(const QString& path, int value);
    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override {}

private:
    void StartWorker();
    void RequestCancel();

    ProgressWorker worker_;
    std::atomic<bool>* cancel_;
    ProgressChannel channel_;
    std::thread thread_;
    bool started_ = false;
    bool ended_ = false;
};

// Shows the progress dialog modally over `owner`, labelled with `firstPath` (bytes, as a path)
// until the worker posts, runs `worker` and returns the dialog's end: whatever the worker ended
// it with, or NotStarted when the thread could not be started (after a message). With `cancel`
// (which the worker polls), as the constructor says; with `title` (a text of the "Progress"
// context), that instead of "saving file". The thread has been joined when this returns. UI
// thread only.
ProgressEnd RunProgressDialog(QWidget* owner, ProgressWorker worker, const char* firstPath = "",
                              std::atomic<bool>* cancel = nullptr, const char* title = nullptr);

// A worker that runs `write` and ends with Done when it wrote, with Cancelled when the write
// was cancelled; otherwise it shows "saving failed" over the dialog, with a second line that
// names the cause and the file, and ends with Failed.
ProgressWorker SavingWorker(std::function<WriteOutcome(ProgressTarget* progress)> write);
// The text of that message in the window's language: texts::kSaveFailed, then "cause: path"
// on a line of its own.
std::string SaveFailedText(const WriteOutcome& outcome);
