#include "points/CutList.h"

#include <algorithm>

namespace {

bool Earlier(const CutPoint& point, uint64_t frame) { return point.frame < frame; }

bool HasRow(const CutList& list, int row) { return row >= 0 && size_t(row) < list.points.size(); }

// Takes `removed` out of `points` and puts `added` in, in order of frame.
void Exchange(std::vector<CutPoint>& points, const std::vector<CutPoint>& removed,
              const std::vector<CutPoint>& added) {
    for (const CutPoint& gone : removed) {
        const auto at = std::lower_bound(points.begin(), points.end(), gone.frame, Earlier);
        if (at != points.end() && at->frame == gone.frame) points.erase(at);
    }
    for (const CutPoint& point : added)
        points.insert(std::lower_bound(points.begin(), points.end(), point.frame, Earlier), point);
}

}  // namespace

int RowOf(const CutList& list, uint64_t frame) {
    const size_t row = RowFrom(list, frame);
    return row < list.points.size() && list.points[row].frame == frame ? int(row) : -1;
}

size_t RowFrom(const CutList& list, uint64_t frame) {
    return size_t(std::lower_bound(list.points.begin(), list.points.end(), frame, Earlier) -
                  list.points.begin());
}

PointChange Adding(const CutList& list, std::vector<CutPoint> points) {
    std::stable_sort(points.begin(), points.end(),
                     [](const CutPoint& a, const CutPoint& b) { return a.frame < b.frame; });
    PointChange change;
    for (size_t i = 0; i < points.size(); ++i) {
        CutPoint point = points[i];
        // Of several at one frame the first stands, with the first label among them.
        for (; i + 1 < points.size() && points[i + 1].frame == point.frame; ++i)
            if (point.label.empty()) point.label = points[i + 1].label;
        const int row = RowOf(list, point.frame);
        if (row < 0) {
            change.added.push_back(point);
        } else if (list.points[size_t(row)].label.empty() && !point.label.empty()) {
            change.removed.push_back(list.points[size_t(row)]);
            change.added.push_back(point);
        }
    }
    return change;
}

PointChange Removing(const CutList& list, int row) {
    if (!HasRow(list, row)) return {};
    return {{list.points[size_t(row)]}, {}};
}

PointChange Moving(const CutList& list, int row, uint64_t frame) {
    if (!HasRow(list, row) || RowOf(list, frame) >= 0) return {};
    CutPoint moved = list.points[size_t(row)];
    moved.frame = frame;
    return {{list.points[size_t(row)]}, {moved}};
}

PointChange Relabelling(const CutList& list, int row, std::string label) {
    if (!HasRow(list, row) || list.points[size_t(row)].label == label) return {};
    CutPoint relabelled = list.points[size_t(row)];
    relabelled.label = std::move(label);
    return {{list.points[size_t(row)]}, {relabelled}};
}

bool Apply(CutList& list, PointChange change) {
    if (change.Empty()) return false;
    Exchange(list.points, change.removed, change.added);
    list.undo.push_back(std::move(change));
    list.redo.clear();
    ++list.generation;
    return true;
}

bool Undo(CutList& list) {
    if (list.undo.empty()) return false;
    PointChange change = std::move(list.undo.back());
    list.undo.pop_back();
    Exchange(list.points, change.added, change.removed);
    list.redo.push_back(std::move(change));
    ++list.generation;
    return true;
}

bool Redo(CutList& list) {
    if (list.redo.empty()) return false;
    PointChange change = std::move(list.redo.back());
    list.redo.pop_back();
    Exchange(list.points, change.removed, change.added);
    list.undo.push_back(std::move(change));
    ++list.generation;
    return true;
}
