#pragma once
// One write of the open document, for divide and join alike. UI thread.
#include <functional>

#include "dialogs/ProgressDialog.h"

class WindowPort;

// Presses STOP while the document is still open (or a play would go on reading it), stops the
// overview's worker and closes the read handle so the writer may change the file, runs the progress dialog with `worker` over
// the window, calls `afterDone` when the worker wrote, and then reopens the document's path, or
// closes the document when the write took its file away. Returns the dialog's end.
ProgressEnd WriteDocument(WindowPort& w, ProgressWorker worker,
                          const std::function<void()>& afterDone = {});
