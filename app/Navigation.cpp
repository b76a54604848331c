#include "app/Navigation.h"

#include <algorithm>

#include "app/PointEdit.h"
#include "app/ScrollCodes.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "app/ZoomBox.h"
#include "view/ViewState.h"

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

void ScrollView(WindowPort& w, int code, int trackPosition) {
    Session& s = w.Records();
    if (s.transport.state == EditPlay && s.transport.followPlay)
        return;
    int n;
    if (code == SB_THUMBTRACK) {
        n = trackPosition;
    } else {
        const int step = StepOf(code);
        if (step == 0)
            return;
        n = w.ScrollPosition() + step;
        if (n > StepLimit(s.scroll))
            n = StepLimit(s.scroll);
        if (n < 0)
            n = 0;
    }
    w.SetScrollPosition(n);
    s.view.viewStart = ViewStartOfPosition(static_cast<uint32_t>(n), s.document.rate, s.view.zoom);
    w.PaintView(Columns::Reuse);
}

void ZoomChanged(WindowPort& w) {
    Session& s = w.Records();
    const uint32_t oldZoom = s.view.zoom;
    ZoomFromBox(w);
    w.PaintView(Columns::Rebuild);
    const uint32_t zoom = s.view.zoom;
    // Unlike Pickup, a partial last second is dropped here.
    const int max = ScrollMaximum(s.region.regionLength / s.document.rate, zoom);
    const int pos = static_cast<int>(int64_t(w.ScrollPosition()) * zoom / oldZoom);
    w.SetScrollRange(0, max, w.ClientWidth(), pos);
}

namespace {

// The view column of region frame `frame` and the frame at view column `column`, with the view
// starting at `viewStart` at `zoom`; both may lie outside the view.
int64_t ColumnOf(int64_t frame, int64_t viewStart, uint32_t rate, uint32_t zoom) {
    return kViewStartColumn + (frame - viewStart) * zoom / rate;
}
int64_t FrameAt(int64_t column, int64_t viewStart, uint32_t rate, uint32_t zoom) {
    return viewStart + (column - kViewStartColumn) * int64_t(rate) / zoom;
}

}  // namespace

void ZoomAround(WindowPort& w, int column) {
    Session& s = w.Records();
    const uint32_t rate = s.document.rate, oldZoom = s.view.zoom;
    const int64_t viewStart = s.view.viewStart, divide = s.view.dividePoint;
    ZoomFromBox(w);
    const uint32_t zoom = s.view.zoom;
    const auto inView = [&](int64_t at) { return at >= 0 && at < w.ViewWidth(); };
    int64_t anchor = FrameAt(column, viewStart, rate, oldZoom);
    int64_t start = anchor - (column - kViewStartColumn) * int64_t(rate) / zoom;
    const int64_t divideColumn = ColumnOf(divide, viewStart, rate, oldZoom);
    if (inView(divideColumn) && !inView(ColumnOf(divide, start, rate, zoom)))
        start = divide - (divideColumn - kViewStartColumn) * int64_t(rate) / zoom;
    // The bar holds whole positions; the view starts where its position says.
    const int max = ScrollMaximum(s.region.regionLength / rate, zoom);
    const int64_t position = std::max<int64_t>(0, (start * zoom + rate / 2) / rate);
    w.SetScrollRange(0, max, w.ClientWidth(), int(std::min<int64_t>(position, max)));
    s.view.viewStart = ViewStartOfPosition(uint32_t(w.ScrollPosition()), rate, zoom);
    w.PaintView(Columns::Rebuild);
}

uint32_t RegionFrameAt(const Session& s, int x) {
    const uint64_t rate = s.document.rate;
    const uint64_t zoom = s.view.zoom;
    const int64_t d = int64_t(uint64_t(std::max(x, 0)) * rate / zoom) -
                      int64_t(kViewStartColumn * rate / zoom);
    const uint32_t viewStart = s.view.viewStart;
    int64_t f = 0;
    if (!(d < 0 && int64_t(viewStart) < -d))
        f = int64_t(viewStart) + d;
    if (f > int64_t(s.region.regionLength))
        f = s.region.regionLength;
    return static_cast<uint32_t>(f) & ~3u;
}

void ClickView(WindowPort& w, int x, int y) {
    if (x < 0 || x >= w.ClientWidth() || y < kControlBandHeight || y >= w.ClientHeight())
        return;
    Session& s = w.Records();
    if (s.chain.count == 0)
        return;
    const uint32_t point = RegionFrameAt(s, x);
    s.view.dividePoint = point;
    s.view.playMark = point;
    ShowPoint(w, point);
    w.PaintView(Columns::Reuse);
}
