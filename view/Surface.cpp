#include "view/Surface.h"

#include <new>

#include "view/ViewState.h"
#include "view/ViewWidget.h"

int Surface::Create(int32_t w, int32_t h, int bitsPerPixel) {
    width = w;
    height = h;
    // Only the view's 16-bit picture is provided for.
    if (w <= 0 || h <= 0 || bitsPerPixel != 16)
        return 0;
    bitmap = QImage(w, h, QImage::Format_RGB16);
    if (bitmap.isNull())
        return 0;
    // A fresh bitmap section is zero-filled; keep that rather than leave memory undefined.
    bitmap.fill(0);
    rows = new (std::nothrow) uint16_t*[h]();
    if (!rows) {
        Destroy();
        return 0;
    }
    pixels = bitmap.bits();
    for (int32_t i = 0; i < h; ++i)
        rows[i] = reinterpret_cast<uint16_t*>(bitmap.scanLine(i));
    return 1;
}

void Surface::Destroy() {
    delete[] rows;
    rows = nullptr;
    pixels = nullptr;
    bitmap = QImage();
}

void Surface::BlitTo(ViewWidget* view, int x, int y) {
    if (!view)
        return;
    // The view widget begins at the top of the view, below the control band.
    view->PlaceSurface(this, x, y - kControlBandHeight);
    view->repaint();
}
