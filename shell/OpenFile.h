#pragma once
// The three ways a file gets opened (command line, the FILE button, a drop) and OpenPath.
#include <QPoint>

class MainWindow;

// Stops any play, loads the document's path and resets the window for it. 1 when loaded.
int OpenPath(MainWindow& window);
// The open-file dialog; 1 when the user chose a file (its path is then the document's path).
int ChooseFile(MainWindow& window);
// After a divide or a join has written: opens the document's path again, or closes the
// document when the write took its file away; the view and the band then show what is left.
void ReopenAfterWrite(MainWindow& window);
// The first dropped file, at a point in client coordinates; ctrl: Ctrl was held.
void DropEntry(MainWindow& window, const char* path, QPoint dropPoint, bool ctrl);
// The words after the program's name, joined with blanks, opened at start.
void OpenArgument(MainWindow& window, int argc, char** argv);
