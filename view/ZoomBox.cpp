// Placeholder until this module is built.
#include "view/ZoomBox.h"
void BuildZoomList(MainWindow&) {}
void ZoomFromBox(MainWindow&) {}
