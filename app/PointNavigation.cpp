#include "app/PointNavigation.h"

#include <algorithm>
#include <optional>

#include "app/FilePlay.h"
#include "app/Navigation.h"
#include "app/Pickup.h"
#include "app/PointEdit.h"
#include "app/ScrollCodes.h"
#include "app/Session.h"
#include "app/WindowPort.h"

namespace {

constexpr int kGrabColumns = 3;       // how near a press must be to a line to take it
constexpr uint32_t kAroundSeconds = 16;  // a Pickup around a point starts this much before it

bool InRegion(const Session& s, uint64_t frame) {
    return s.chain.count > 0 && frame >= s.region.regionStart &&
           frame - s.region.regionStart <= s.region.regionLength;
}

// The view column of absolute `frame`, which may lie outside the view.
int64_t ColumnOfFrame(const Session& s, uint64_t frame) {
    const int64_t relative = int64_t(frame) - int64_t(s.region.regionStart);
    const int64_t fromStart = relative - int64_t(s.view.viewStart);
    return kViewStartColumn + fromStart * int64_t(s.view.zoom) / int64_t(s.document.rate);
}

// Scrolls the view so that absolute `frame` (in the region) stands in its middle, unless it is
// in sight already.
void ScrollToFrame(WindowPort& w, uint64_t frame) {
    const Session& s = w.Records();
    const int64_t column = ColumnOfFrame(s, frame);
    if (column >= 0 && column < w.ViewWidth()) return;
    const uint32_t rate = s.document.rate, zoom = s.view.zoom;
    const int64_t relative = int64_t(frame - s.region.regionStart);
    const int64_t before =
        int64_t(std::max(w.ViewWidth() / 2 - kViewStartColumn, 0)) * rate / zoom;
    const int64_t viewStart = std::max<int64_t>(0, relative - before);
    // A tracking position is taken as it is: kept within the bar here.
    const int64_t position = std::min<int64_t>(viewStart * zoom / rate, BarTop(s.scroll));
    ScrollView(w, SB_THUMBTRACK, int(position));
}

// Picks up the region around absolute `frame`: from kAroundSeconds before its second, or from
// its second when a region that long would not reach it.
void PickupAround(WindowPort& w, uint64_t frame) {
    const uint32_t second = uint32_t(frame / w.Records().document.rate);
    w.ShowSliderSecond(int(second > kAroundSeconds ? second - kAroundSeconds : 0));
    PickupCommand(w);
    if (!InRegion(w.Records(), frame)) {
        w.ShowSliderSecond(int(second));
        PickupCommand(w);
    }
}

// The divide point and the play mark on absolute `frame` of the region, in sight.
void DivideAt(WindowPort& w, uint64_t frame) {
    Session& s = w.Records();
    const uint32_t point = uint32_t(frame - s.region.regionStart);
    s.view.dividePoint = point;
    s.view.playMark = point;
    ShowPoint(w, point);
    ScrollToFrame(w, frame);
    w.PaintView(Columns::Reuse);
}

// Goes to absolute `frame`: a Pickup around it first when `pickUp` or it is not in the region.
void GoTo(WindowPort& w, uint64_t frame, bool pickUp) {
    if (pickUp || !InRegion(w.Records(), frame)) {
        PickupAround(w, frame);
        if (!InRegion(w.Records(), frame)) return;
        const int second = int(frame / w.Records().document.rate);
        w.ShowSliderSecond(second);
        SliderMoved(w, TB_THUMBPOSITION, second);
    }
    DivideAt(w, frame);
}

// The nearest frame of the list's points and the file's markers after `from` (or at it, with
// `orAt`), or before it.
std::optional<uint64_t> Nearest(const WindowPoints& points, uint64_t from, Toward toward,
                                bool orAt) {
    std::optional<uint64_t> best;
    const auto consider = [&](uint64_t frame) {
        const bool beyond = toward == Toward::Next ? frame > from || (orAt && frame == from)
                                                   : frame < from;
        if (beyond && (!best || (toward == Toward::Next) == (frame < *best))) best = frame;
    };
    for (const CutPoint& point : points.list.points) consider(point.frame);
    for (const FileMarker& marker : points.markers) consider(marker.frame);
    return best;
}

}  // namespace

void GoToPointCommand(WindowPort& w, int row) {
    const Session& s = w.Records();
    if (!s.document.IsOpen() || row < 0 || size_t(row) >= s.points.list.points.size()) return;
    GoTo(w, s.points.list.points[size_t(row)].frame, true);
}

void JumpToPointCommand(WindowPort& w, Toward toward) {
    const Session& s = w.Records();
    if (!s.document.IsOpen()) return;
    // Without a region the slider's second is where the user is: a point on it is the next one.
    const bool region = s.chain.count > 0;
    const uint64_t from = region ? uint64_t(s.region.regionStart) + s.view.dividePoint
                                 : uint64_t(w.SliderSecond()) * s.document.rate;
    if (const std::optional<uint64_t> target = Nearest(s.points, from, toward, !region))
        GoTo(w, *target, false);
}

int PointRowAt(WindowPort& w, int x) {
    const Session& s = w.Records();
    if (s.chain.count == 0) return -1;
    int row = -1;
    int64_t nearest = kGrabColumns + 1;
    const std::vector<CutPoint>& points = s.points.list.points;
    for (size_t i = RowFrom(s.points.list, s.region.regionStart); i < points.size(); ++i) {
        if (!InRegion(s, points[i].frame)) break;
        const int64_t distance = std::abs(ColumnOfFrame(s, points[i].frame) - x);
        if (distance < nearest) nearest = distance, row = int(i);
    }
    return row;
}

bool PressOnPoint(WindowPort& w, int x) {
    const int row = PointRowAt(w, x);
    if (row < 0) return false;
    WindowPoints& points = w.Records().points;
    const uint64_t frame = points.list.points[size_t(row)].frame;
    points.drag = {true, frame, frame, x, false};
    return true;
}

void DragPoint(WindowPort& w, int x) {
    Session& s = w.Records();
    PointDrag& drag = s.points.drag;
    if (!drag.Active() || s.chain.count == 0 || (!drag.moved && x == drag.pressColumn)) return;
    drag.moved = true;
    const uint64_t frame = uint64_t(s.region.regionStart) + RegionFrameAt(s, x);
    if (frame == drag.frame) return;
    drag.frame = frame;
    w.PaintView(Columns::Reuse);
}

void DropPoint(WindowPort& w, int x) {
    Session& s = w.Records();
    const PointDrag drag = s.points.drag;
    if (!drag.Active()) return;
    DragPoint(w, x);
    const PointDrag dropped = s.points.drag;
    s.points.drag = PointDrag();
    CutList& list = s.points.list;
    const int row = RowOf(list, drag.from);
    if (row < 0) {
        w.PaintView(Columns::Reuse);  // the point went while it was dragged
        return;
    }
    if (!dropped.moved) {
        DivideAt(w, drag.from);
        return;
    }
    const bool moved = dropped.frame < s.document.totalFrames &&
                       Apply(list, Moving(list, row, dropped.frame));
    w.ShowPoints(RowOf(list, moved ? dropped.frame : drag.from));
    w.PaintView(Columns::Reuse);
}
