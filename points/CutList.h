#pragma once
// The window's list of points: where the parts of "Split all" begin, in order of frame and at
// most one a frame, each with the label of the part it starts; and the history of its changes,
// so that each can be undone and done again. Frames count from the document's first sample. A
// change is worked out first (Adding, Removing, …), then applied, which records it. Pure
// operations on the record; UI thread.
#include <cstdint>
#include <string>
#include <vector>

#include "points/CutPoints.h"

// One change to the list: the points it takes out and the ones it puts in, each by its frame.
struct PointChange {
    std::vector<CutPoint> removed;
    std::vector<CutPoint> added;
    bool Empty() const { return removed.empty() && added.empty(); }
};

struct CutList {
    std::vector<CutPoint> points;   // in order of frame, frames unique
    std::vector<PointChange> undo;  // the changes applied, the latest last
    std::vector<PointChange> redo;  // the changes undone since, the latest undone last
    uint64_t generation = 0;        // counts the changes, so that a view polling it sees each
};

// The row of the point at `frame`, or -1.
int RowOf(const CutList& list, uint64_t frame);
// The row of the first point at or after `frame` (list.points.size() when there is none).
size_t RowFrom(const CutList& list, uint64_t frame);

// `points` added: a frame the list does not have comes in with its label; a frame it has keeps
// its point, taking the new label only when it had none. Several at one frame: the first.
PointChange Adding(const CutList& list, std::vector<CutPoint> points);
// The point of `row` taken out; empty for a row that does not exist.
PointChange Removing(const CutList& list, int row);
// The point of `row` moved to `frame` with its label; empty when the row does not exist, the
// point is there already or another point has that frame.
PointChange Moving(const CutList& list, int row, uint64_t frame);
// The point of `row` with a new label; empty when the row does not exist or has that label.
PointChange Relabelling(const CutList& list, int row, std::string label);

// Applies `change` and records it for Undo; what was undone before can no longer be done again.
// An empty change changes nothing and is not recorded. Returns whether the list changed.
bool Apply(CutList& list, PointChange change);
// Takes back the latest change applied (or done again); false when there is none.
bool Undo(CutList& list);
// Does again the latest change undone; false when there is none.
bool Redo(CutList& list);
