#pragma once
// The view's resources and its painting. UI thread.
#include <cstdint>

class MainWindow;

int CreateViewResources(MainWindow& window, int width, int height);
int ResizeView(MainWindow& window, int width, int height);
void DestroyViewResources(MainWindow& window);
int32_t ViewWidth(MainWindow& window);
// Draws the view into the surface and shows it at once; rebuild != 0 recomputes every column.
void PaintView(MainWindow& window, int rebuild);
