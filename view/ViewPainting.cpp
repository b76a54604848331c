// Placeholder until this module is built.
#include "view/ViewPainting.h"
int CreateViewResources(MainWindow&, int, int) { return 0; }
int ResizeView(MainWindow&, int, int) { return 0; }
void DestroyViewResources(MainWindow&) {}
int32_t ViewWidth(MainWindow&) { return 0; }
void PaintView(MainWindow&, int) {}
