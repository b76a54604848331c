#pragma once
// The three ways a file reaches the open flow: the FILE button's dialog, a drop, the command
// line. UI thread.
#include <QPoint>

class WindowPort;

// The open-file dialog; 1 when the user chose a file (its path is then the document's path).
int ChooseFile(WindowPort& w);
// The first dropped file, at a point in client coordinates; ctrl: Ctrl was held.
void DropEntry(WindowPort& w, const char* path, QPoint dropPoint, bool ctrl);
// The words after the program's name, joined with blanks, opened at start.
void OpenArgument(WindowPort& w, int argc, char** argv);
