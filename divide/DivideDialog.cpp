// Placeholder until this module is built.
#include "divide/DivideDialog.h"
void DivideCommand(MainWindow&) {}
