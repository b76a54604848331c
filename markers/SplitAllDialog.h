#pragma once
// The "Split all" dialog (120): the output folder, the name template, a check box for each part
// the list's points cut the document into (all checked), the line that says which metadata
// will be updated with "Keep metadata as it is", and "Overwrite existing files". OK checks the
// choice (app/SplitAllPlan.h) and stays open with a message when it cannot be written. UI thread.
#include <QDialog>
#include <vector>

#include "app/SplitAllPlan.h"

class QTreeWidget;
struct Session;

// Items of the dialog, each also its objectName.
enum SplitAllItem {
    ID_SPLITALL_OK = 1, ID_SPLITALL_CANCEL = 2, ID_SPLITALL_NAME = 1021, ID_SPLITALL_FOLDER = 1024,
    ID_SPLITALL_FOLDERBUTTON = 1025, ID_SPLITALL_OVERWRITE = 1031, ID_SPLITALL_PARTS = 1040,
};

// What OK has checked: the parts to write, and how.
struct SplitAllChoice {
    std::vector<PartSpec> parts;
    bool fixMetadata = true;
    bool overwrite = false;
};

class SplitAllDialog : public QDialog {
public:
    // For the open document of `session` and its list of points.
    SplitAllDialog(QWidget* owner, const Session& session, SplitAllChoice& choice);
    // Escape and the close box cancel.
    void reject() override { done(-1); }

private:
    void ShowParts();
    void PickFolder();
    void Accept();
    SplitAllRequest Request();

    const Session& session_;
    SplitAllChoice& choice_;
    QTreeWidget* parts_;
};

// Shows the dialog over `owner`; true when the user chose to write (*choice filled).
bool RunSplitAllDialog(QWidget* owner, const Session& session, SplitAllChoice* choice);
