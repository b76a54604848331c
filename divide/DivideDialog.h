#pragma once
// The Divide command (id 11): dialog 104, the split worker behind the progress dialog, reopen.
#include <cstdint>

#include "dialogs/ProgressDialog.h"
#include "divide/SplitWriter.h"
#include "platform/File.h"

class QWidget;
class WindowPort;
struct Document;

// One divide's outputs; lives in the Divide command's frame for the whole flow.
struct SplitJob {
    SplitOutput outputs[2];  // first part, then second part
    char firstPathBuffer[kPathBufferBytes];
    char secondPathBuffer[kPathBufferBytes];
    bool fixMetadata = true;  // "keep metadata as it is" left off
};

// Divides the open document at regionStart + dividePoint; a damaged document is refused with a
// message that says why and how to mend it. The caller has checked that a document is open and
// a region is loaded, and repaints afterwards. UI thread.
void DivideCommand(WindowPort& w);

// Shows dialog 104 over `owner` for `doc` divided at `divideFrame`, with the line that says which
// metadata the divide updates. On OK (result 0) the job's paths, discard flags and metadata
// choice and *overwrite are filled; -1 when cancelled, nothing changed.
// The job's frames and path pointers are the caller's.
int RunDivideDialog(QWidget* owner, const Document& doc, uint32_t divideFrame, SplitJob& job,
                    bool* overwrite);

// A divide of the source with two outputs, behind the progress dialog; with `expectedSource`,
// only while the source is still the file of that stamp; `fixMetadata` as the dialog chose. The
// values are copied now.
ProgressWorker SplitWorker(const char* sourcePath, const SplitOutput outputs[2], bool overwrite,
                           const FileStamp* expectedSource = nullptr, bool fixMetadata = false);
