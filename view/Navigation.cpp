// Placeholder until this module is built.
#include "view/Navigation.h"
void ScrollView(MainWindow&, int, int) {}
void ZoomChanged(MainWindow&) {}
void ClickView(MainWindow&, int, int) {}
