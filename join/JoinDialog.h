#pragma once
// A Ctrl-drop with a document open: the format check, dialog 110, the join, rename and delete.
#include <QPoint>

class MainWindow;

void JoinDrop(MainWindow& window, const char* path, QPoint dropPoint);
