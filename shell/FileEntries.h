#pragma once
// The three ways a file reaches the open flow: the FILE button's dialog, a drop, the command
// line. UI thread.
#include <QPoint>
#include <string>

class QMimeData;

class WindowPort;

// The open-file dialog; 1 when the user chose a file (its path is then the document's path).
int ChooseFile(WindowPort& w);
// The path of the first local file in a drop, as its bytes: a name need not be UTF-8, and a
// URL decoded to text would change the bytes that are not. "" when the drop holds none.
std::string FirstDroppedPath(const QMimeData& mime);
// The first dropped file, at a point in client coordinates; ctrl: Ctrl was held.
void DropEntry(WindowPort& w, const char* path, QPoint dropPoint, bool ctrl);
// The words after the program's name, joined with blanks, opened at start. A file that does
// not open is told with which one and why (missing, unreadable, not a wave file, a format the
// program does not show).
void OpenArgument(WindowPort& w, int argc, char** argv);
