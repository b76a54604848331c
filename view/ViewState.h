#pragma once
// Which part of the edit region the view shows, at which scale, and the divide point and play
// mark. Frames here are region-relative. Only the UI thread uses it.
#include <cstddef>
#include <cstdint>

struct ViewState {
    uint32_t viewStart = 0;    // the frame shown at view column kViewStartColumn
    uint32_t zoom = 1;         // pixels per second, 1 <= zoom <= rate
    uint32_t dividePoint = 0;  // 0..regionLength; a multiple of 4 from a click or the point edit,
                               // a point's own frame from the list (app/PointNavigation.h)
    uint32_t playMark = 0;
};

// Whether a repaint recomputes every peak column or reuses the ones still in view.
enum class Columns { Reuse, Rebuild };

constexpr int kControlBandHeight = 144;  // the view starts this far below the client top
constexpr int kViewStartColumn = 192;    // view column of viewStart
constexpr int kScrollTail = 320;         // scroll range beyond the region: 192 before, 128 after

// Frames covered by the 192 pixels before the view start: 192 * rate / zoom.
uint32_t LeadIn(uint32_t rate, uint32_t zoom);
// viewStart of a scroll position: position * rate / zoom with a 64-bit product.
uint32_t ViewStartOfPosition(uint32_t position, uint32_t rate, uint32_t zoom);
// Scroll maximum: seconds * zoom + 320.
int ScrollMaximum(uint32_t seconds, uint32_t zoom);

// "%2.3f" of (frame + regionStart) / rate, into a buffer of `size` bytes.
void FormatPointText(char* out, size_t size, uint32_t frame, uint32_t regionStart, uint32_t rate);
