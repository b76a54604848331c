#pragma once
// The view's drawing resources (pens, brush, peak store, surface) and its painting. UI thread.
#include <cstdint>

class MainWindow;

// Makes the pens, the peak store for `width` columns and the surface of width x height
// (client width, client height - 144). 1 when the store and the surface were made, else 0;
// with nothing made every later drawing and copy does nothing.
int CreateViewResources(MainWindow& window, int width, int height);
// Destroys the surface and the peak store and makes both again at the new size (the pens
// stay); every peak is 0 afterwards, so the caller repaints with rebuild. Result as above.
int ResizeView(MainWindow& window, int width, int height);
// Releases what was made; harmless when nothing was.
void DestroyViewResources(MainWindow& window);
// The surface's width in pixels.
int32_t ViewWidth(MainWindow& window);
// Draws the view into the surface and shows it at once; rebuild != 0 recomputes every peak
// column, 0 reuses the columns still in view. With no region loaded the view shows the menu
// colour.
void PaintView(MainWindow& window, int rebuild);
