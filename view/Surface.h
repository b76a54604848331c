#pragma once
// The off-screen picture of the waveform view: a 16-bit image with a row table, drawn by
// PaintView and shown by the view widget. UI thread only.
#include <QImage>
#include <cstdint>

class ViewWidget;

class Surface {
public:
    // Entry i: first pixel of row i from the top. The image is stored top-down, so rows lie
    // one bitmap.bytesPerLine() apart (width * 2 padded to a multiple of 4), in ascending order.
    uint16_t** rows = nullptr;
    int32_t width = 0;          // as asked, also when making the surface failed
    int32_t height = 0;
    uint8_t* pixels = nullptr;
    // Null when the surface could not be made. Draw on it only while no copy of it is held,
    // or the copy-on-write would move the pixels away from `rows`.
    QImage bitmap;

    // Makes the picture, zero-filled. 1 when made; width 0, height <= 0 or a depth other than
    // 16 fail. Stores width and height first in every case.
    int Create(int32_t width, int32_t height, int bitsPerPixel);
    // Releases the picture and the row table; width and height keep their values.
    void Destroy();
    // Shows the whole surface in the view with its top-left corner at client (x, y), at once.
    void BlitTo(ViewWidget* view, int x, int y);
    bool IsMade() const { return !bitmap.isNull(); }
};
