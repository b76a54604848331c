#include "view/PaintParts.h"

#include <algorithm>

uint32_t Column(const PaintGeometry& f, uint32_t frame) {
    return static_cast<uint32_t>(uint64_t(frame - f.viewStart + f.lead) * f.zoom / f.rate);
}

bool IsVisible(const PaintGeometry& f, uint32_t frame) {
    if (frame < f.viewStart)
        return f.viewStart - frame < f.leadIn;
    return frame - f.viewStart <= f.visibleAfter;
}

void DrawText(QPainter& painter, int x, int y, const QString& text, const QColor& colour) {
    painter.setPen(colour);
    painter.drawText(QPoint(x, y + painter.fontMetrics().ascent()), text);
}

uint16_t Pixel16(const QColor& c) {
    return uint16_t(((c.red() >> 3) << 11) | ((c.green() >> 2) << 5) | (c.blue() >> 3));
}

void VerticalRun(const Surface& surface, int x, int top, int end, uint16_t pixel) {
    if (x < 0 || x >= surface.width)
        return;
    for (int y = std::max(top, 0); y < std::min(end, surface.height); ++y)
        surface.rows[y][x] = pixel;
}
