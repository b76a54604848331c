#pragma once
// Message boxes and file dialogs answered by the test: every call is recorded, together with
// what was on screen when it came.
#include <QApplication>
#include <deque>
#include <functional>
#include <vector>

#include "platform/Dialogs.h"

struct ShownBox {
    MessageBoxCall call;
    QWidget* modalBehind;  // the modal dialog that was active when the box came
};

class ScriptedDialogs {
public:
    ScriptedDialogs() {
        script_.messageBox = [this](const MessageBoxCall& call) {
            boxes.push_back({call, QApplication::activeModalWidget()});
            if (onBox)
                return onBox(call);
            if (!boxAnswers.empty()) {
                int answer = boxAnswers.front();
                boxAnswers.pop_front();
                return answer;
            }
            return IDOK;
        };
        script_.fileDialog = [this](const FileDialogCall& call) {
            files.push_back(call);
            FileDialogAnswer answer;
            if (!fileAnswers.empty()) {
                answer = fileAnswers.front();
                fileAnswers.pop_front();
            }
            return answer;
        };
        SetDialogScript(&script_);
    }
    ~ScriptedDialogs() { SetDialogScript(nullptr); }
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    std::vector<ShownBox> boxes;
    std::vector<FileDialogCall> files;
    std::deque<int> boxAnswers;                // used in order; IDOK when empty
    std::function<int(const MessageBoxCall&)> onBox;  // overrides boxAnswers when set
    std::deque<FileDialogAnswer> fileAnswers;  // used in order; a cancel when empty

private:
    DialogScript script_;
};
