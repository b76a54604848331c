#pragma once
// A Ctrl-drop with a document open: the format check, dialog 110, the join, rename and delete.
#include <QPoint>

#include "dialogs/ProgressDialog.h"
#include "platform/File.h"

class QWidget;
class WindowPort;
struct Document;

// One join's choices; lives in the drop flow's frame for the whole join.
struct JoinJob {
    const char* secondPath = nullptr;       // the dropped file, whose samples come second
    char outputPath[kPathBufferBytes] = {};  // chosen in the dialog
    QPoint dropPoint;                        // main window client coordinates
    bool joinOverwrite = false;              // extend the first file in place
    bool deleteSecond = false;               // delete the second file after a successful join
    bool fixMetadata = true;                 // "keep metadata as it is" left off
};

// Joins the dropped `path` onto the open document; a damaged document is refused with a
// message that says why and how to mend it. Called by the main window's drop handling
// for a Ctrl-drop of a ".wav" path of at most 259 characters while a document is open;
// `dropPoint` is in client coordinates. UI thread.
void JoinDrop(WindowPort& w, const char* path, QPoint dropPoint);

// Shows dialog 110 over `owner`, with its top centre at `dropPoint` of the owner's client
// area, for `doc` as the first file and job.secondPath as the second, proposing a name no file
// has beside the first ("take1-joined.wav"), with the line that says which metadata the join
// updates. On 結合 (result 0) the job's output path and flags are
// filled; -1 when cancelled.
int RunJoinDialog(QWidget* owner, const Document& doc, JoinJob& job);

// A join of these paths, behind the progress dialog; with `expectedFirst`, only while the first
// file is still the file of that stamp; `fixMetadata` as the dialog chose. The values are
// copied now.
ProgressWorker JoinWorker(const char* outputPath, const char* firstPath, const char* secondPath,
                          bool overwrite, const FileStamp* expectedFirst = nullptr,
                          bool fixMetadata = false);
