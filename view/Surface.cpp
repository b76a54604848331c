#include "view/Surface.h"

#include <cstddef>
#include <new>

int Surface::Create(int32_t w, int32_t h, int bitsPerPixel) {
    Destroy();
    width = w;
    height = h;
    // Only the view's 16-bit picture is provided for.
    if (w <= 0 || h <= 0 || bitsPerPixel != 16)
        return 0;
    const int32_t stride = (w * 2 + 3) & ~3;
    // A fresh bitmap section is zero-filled; keep that rather than leave memory undefined.
    pixels = new (std::nothrow) uint8_t[size_t(stride) * size_t(h)]();
    rows = new (std::nothrow) uint16_t*[h]();
    if (!pixels || !rows) {
        Destroy();
        return 0;
    }
    bytesPerLine = stride;
    for (int32_t i = 0; i < h; ++i)
        rows[i] = reinterpret_cast<uint16_t*>(pixels + size_t(i) * size_t(stride));
    return 1;
}

void Surface::Destroy() {
    delete[] rows;
    rows = nullptr;
    delete[] pixels;
    pixels = nullptr;
    bytesPerLine = 0;
}
