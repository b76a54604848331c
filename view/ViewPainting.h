#pragma once
// The view's drawing resources (pens, brush, peak store, surface) and its painting. UI thread.
#include <QImage>
#include <cstdint>

#include "view/PeakStore.h"
#include "view/Surface.h"
#include "view/ViewRecords.h"
#include "view/ViewState.h"

class ViewWidget;

// Makes the pens, the peak store for `width` columns and the surface of width x height
// (client width, the height between the band and the points' panel). 1 when the store and the
// surface were made, else 0; with nothing made every later drawing and copy does nothing.
int CreateViewResources(PeakStore& peaks, Surface& surface, int width, int height);
// Destroys the surface and the peak store and makes both again at the new size (the pens
// stay); every peak is 0 afterwards, so the caller repaints with rebuild. Result as above.
int ResizeView(PeakStore& peaks, Surface& surface, int width, int height);
// Releases what was made; harmless when nothing was.
void DestroyViewResources(PeakStore& peaks, Surface& surface);
// Draws the view into the surface and hands it to `view` (may be null), which shows it at
// once: the waveform, the time along the top, the file's markers (with their labels, their
// regions tinted) and the list's points as labelled lines (a dragged one where it would go), the
// divide point and the play mark. With no region loaded the view shows the menu colour.
void PaintView(const ViewRecords& records, ViewWidget* view, Columns columns);
// The surface's pixels as an image, without a copy: valid while the surface is unchanged in
// size; null when the surface is not made.
QImage SurfaceImage(const Surface& surface);
