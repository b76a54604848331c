#pragma once
// One write of the open document, for divide and join alike. UI thread.
#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dialogs/ProgressDialog.h"

class WindowPort;

// A file the write makes, as the status line names it afterwards.
struct WrittenFile {
    std::string path;
    uint64_t frames = 0;
};

struct DocumentWrite {
    ProgressWorker worker;
    std::string firstPath;              // what the progress dialog shows before the worker posts
    std::vector<WrittenFile> outputs;   // what the status line names once the worker has written
    std::function<void()> afterDone;    // run once the worker has written, before the reopen
    std::atomic<bool>* cancel = nullptr;  // non-null: the progress dialog can cancel the write
};

// Presses STOP while the document is still open (or a play would go on reading it), stops the
// overview's worker and closes the read handle so the writer may change the file, runs the
// progress dialog with the write's worker over the window, and once it has written calls
// afterDone and says in the status line which files were written. Then reopens the document's
// path, keeping the slider, the region, the zoom and the view where they were (the point edit
// is cleared: the old point belongs to the file as it was), or closes the document when the
// write took its file away. Returns the dialog's end.
ProgressEnd WriteDocument(WindowPort& w, DocumentWrite write);

// The status line's text in the window's language: the files' names and lengths at `rate`.
std::string WrittenText(const std::vector<WrittenFile>& files, uint32_t rate);
