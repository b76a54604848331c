#pragma once
// The off-screen picture of the waveform view: 16-bit 5-6-5 pixels with a row table, drawn by
// the view's painting and shown by the view widget, which wraps the pixels without copying
// them. No toolkit here. UI thread only.
#include <cstdint>

class Surface {
public:
    // Entry i: first pixel of row i from the top. Rows lie bytesPerLine apart (width * 2 padded
    // to a multiple of 4), in ascending order, starting at `pixels`.
    uint16_t** rows = nullptr;
    int32_t width = 0;  // as asked, also when making the surface failed
    int32_t height = 0;
    int32_t bytesPerLine = 0;
    uint8_t* pixels = nullptr;  // null when the surface could not be made

    Surface() = default;
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    ~Surface() { Destroy(); }

    // Makes the picture, zero-filled. 1 when made; width 0, height <= 0 or a depth other than
    // 16 fail. Stores width and height first in every case.
    int Create(int32_t width, int32_t height, int bitsPerPixel);
    // Releases the picture and the row table; width and height keep their values.
    void Destroy();
    bool IsMade() const { return pixels != nullptr; }
    // Bytes of the whole picture, rows and padding.
    int64_t SizeInBytes() const { return int64_t(bytesPerLine) * (IsMade() ? height : 0); }
};
