#pragma once
// The off-screen picture of the waveform view: a 16-bit image with a row table (rows stored
// bottom-up as the view's bitmap is), drawn by PaintView and shown by the view widget.
#include <QImage>
#include <cstdint>

class ViewWidget;

class Surface {
public:
    uint16_t** rows = nullptr;  // entry i: first pixel of row i from the top
    int32_t width = 0;          // as asked, also when making the surface failed
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    QImage bitmap;              // null when the surface could not be made

    // 1 when made; width 0 or height <= 0 fail. Stores width and height first in every case.
    int Create(int32_t width, int32_t height, int bitsPerPixel);
    void Destroy();
    // Shows the whole surface in the view with its top-left corner at client (x, y).
    void BlitTo(ViewWidget* view, int x, int y);
    bool IsMade() const { return !bitmap.isNull(); }
};
