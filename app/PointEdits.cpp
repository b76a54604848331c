#include "app/PointEdits.h"

#include <algorithm>

#include "app/Session.h"
#include "app/WindowPort.h"

namespace {

// Applies `change` and shows the list with `selected`, a frame's row, and the view.
bool ApplyAndShow(WindowPort& w, PointChange change, uint64_t selected) {
    CutList& list = w.Records().points.list;
    if (!Apply(list, std::move(change))) return false;
    w.ShowPoints(RowOf(list, selected));
    w.PaintView(Columns::Reuse);
    return true;
}

// Applies a change of many points, the first of them selected; returns how many it put in.
size_t ApplyMany(WindowPort& w, PointChange change) {
    const size_t count = change.added.size();
    if (count > 0) ApplyAndShow(w, change, change.added.front().frame);
    return count;
}

void ShowAfterHistory(WindowPort& w, const std::vector<CutPoint>& putBack) {
    const CutList& list = w.Records().points.list;
    w.ShowPoints(putBack.empty() ? -1 : RowOf(list, putBack.front().frame));
    w.PaintView(Columns::Reuse);
}

}  // namespace

void AddPointCommand(WindowPort& w) {
    const Session& s = w.Records();
    if (s.chain.count == 0) return;
    const uint64_t frame = uint64_t(s.region.regionStart) + s.view.dividePoint;
    if (frame >= s.document.totalFrames) return;
    if (const int row = RowOf(s.points.list, frame); row >= 0) {
        w.ShowPoints(row);
        return;
    }
    ApplyAndShow(w, Adding(s.points.list, {{frame, "", "", 0}}), frame);
}

void RemovePointCommand(WindowPort& w, int row) {
    CutList& list = w.Records().points.list;
    if (!Apply(list, Removing(list, row))) return;
    w.ShowPoints(list.points.empty() ? -1 : std::min(row, int(list.points.size()) - 1));
    w.PaintView(Columns::Reuse);
}

void LabelPointCommand(WindowPort& w, int row, const std::string& label) {
    const CutList& list = w.Records().points.list;
    const PointChange change = Relabelling(list, row, label);
    if (!change.Empty()) ApplyAndShow(w, change, change.added.front().frame);
}

size_t UseFileMarkersCommand(WindowPort& w) {
    const WindowPoints& points = w.Records().points;
    std::vector<CutPoint> found;
    for (const FileMarker& marker : points.markers)
        found.push_back({marker.frame, marker.label, "", 0});
    return ApplyMany(w, Adding(points.list, std::move(found)));
}

size_t AddFoundPoints(WindowPort& w, std::vector<CutPoint> points) {
    return ApplyMany(w, Adding(w.Records().points.list, std::move(points)));
}

void UndoPointsCommand(WindowPort& w) {
    CutList& list = w.Records().points.list;
    if (Undo(list)) ShowAfterHistory(w, list.redo.back().removed);
}

void RedoPointsCommand(WindowPort& w) {
    CutList& list = w.Records().points.list;
    if (Redo(list)) ShowAfterHistory(w, list.undo.back().added);
}
