#pragma once
// What the view's painters share (view/ViewPainting.cpp, view/MarkerPainting.cpp): the geometry
// of one paint, and the few ways they draw into the 16-bit surface. UI thread.
#include <QColor>
#include <QPainter>
#include <QString>
#include <cstdint>

#include "view/Surface.h"

// What one PaintView works with, derived once from the records. Frames are region-relative.
struct PaintGeometry {
    uint32_t rate;
    uint32_t zoom;
    uint32_t viewStart;
    uint32_t leadIn;
    uint32_t lead;
    uint32_t visibleAfter;  // frames right of viewStart that can still be in the view
};

// The surface column of region frame `frame`.
uint32_t Column(const PaintGeometry& f, uint32_t frame);
// Whether region frame `frame` lies in the surface's columns.
bool IsVisible(const PaintGeometry& f, uint32_t frame);

// A text with its top-left corner at (x, y).
void DrawText(QPainter& painter, int x, int y, const QString& text, const QColor& colour);
// The surface's 5-6-5 pixel of a colour.
uint16_t Pixel16(const QColor& c);
// A vertical line at column x from row `top` up to, not including, row `end`, written straight
// through the row table: the raster engine hands every tall line to its thread pool, which
// costs more than the line. Clipped to the surface.
void VerticalRun(const Surface& surface, int x, int top, int end, uint16_t pixel);
