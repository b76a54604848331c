#include "view/Navigation.h"

#include "shell/MainWindow.h"
#include "view/ViewPainting.h"
#include "view/ViewState.h"
#include "view/ZoomBox.h"

namespace {

constexpr int kLineStep = 64;
constexpr int kPageStep = 256;
constexpr int kEdgeStep = 16;  // SB_LEFT / SB_RIGHT move a little, not to the ends

// The step of a step code; 0 for the codes that are not steps.
int StepOf(int code) {
    switch (code) {
    case SB_LINELEFT: return -kLineStep;
    case SB_LINERIGHT: return kLineStep;
    case SB_PAGELEFT: return -kPageStep;
    case SB_PAGERIGHT: return kPageStep;
    case SB_LEFT: return -kEdgeStep;
    case SB_RIGHT: return kEdgeStep;
    default: return 0;
    }
}

}  // namespace

void ScrollView(MainWindow& window, int code, int trackPosition) {
    Session& s = window.session();
    if (s.transport.state == EditPlay && s.transport.followPlay)
        return;
    int n;
    if (code == SB_THUMBTRACK) {
        n = trackPosition;
    } else {
        const int step = StepOf(code);
        if (step == 0)
            return;
        n = window.ScrollPosition() + step;
        if (n + s.scroll.page > s.scroll.max)
            n = s.scroll.max - s.scroll.page;
        if (n < 0)
            n = 0;
    }
    window.SetScrollPosition(n);
    s.view.viewStart = ViewStartOfPosition(static_cast<uint32_t>(n), s.document.rate, s.view.zoom);
    PaintView(window, 0);
}

void ZoomChanged(MainWindow& window) {
    Session& s = window.session();
    const uint32_t oldZoom = s.view.zoom;
    ZoomFromBox(window);
    PaintView(window, 1);
    const uint32_t zoom = s.view.zoom;
    // Unlike Pickup, a partial last second is dropped here.
    const int max = ScrollMaximum(s.region.regionLength / s.document.rate, zoom);
    const int pos = static_cast<int>(int64_t(window.ScrollPosition()) * zoom / oldZoom);
    window.SetScrollRange(0, max, window.width(), pos);
}

void ClickView(MainWindow& window, int x, int y) {
    if (x < 0 || x >= window.width() || y < kControlBandHeight || y >= window.height())
        return;
    Session& s = window.session();
    if (s.chain.count == 0)
        return;
    const uint64_t rate = s.document.rate;
    const uint64_t zoom = s.view.zoom;
    const int64_t d = int64_t(uint64_t(x) * rate / zoom) - int64_t(kViewStartColumn * rate / zoom);
    const uint32_t viewStart = s.view.viewStart;
    int64_t f = 0;
    if (!(d < 0 && int64_t(viewStart) < -d))
        f = int64_t(viewStart) + d;
    if (f > int64_t(s.region.regionLength))
        f = s.region.regionLength;
    const uint32_t point = static_cast<uint32_t>(f) & ~3u;
    s.view.dividePoint = point;
    s.view.playMark = point;
    window.ShowPoint(point);
    PaintView(window, 0);
}
