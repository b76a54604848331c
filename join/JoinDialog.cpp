// Placeholder until this module is built.
#include "join/JoinDialog.h"
void JoinDrop(MainWindow&, const char*, QPoint) {}
