#pragma once
// The changes to the window's list of points, each one step of Undo: the list and the view show
// it at once. UI thread.
#include <string>
#include <vector>

#include "points/CutPoints.h"

class WindowPort;

// M, "Add point": the divide point into the list, selected. Nothing without a region or at the
// end of the file (no part starts there); a point the list has already is selected.
void AddPointCommand(WindowPort& w);
// Delete: the point of `row` out of the list; the row that takes its place is selected.
void RemovePointCommand(WindowPort& w, int row);
// The label the user gave the point of `row` (UTF-8, as typed).
void LabelPointCommand(WindowPort& w, int row, const std::string& label);
// Ctrl+M, "Use file markers": every marker of the file into the list, with its label, as one
// change. Returns how many points it added or labelled.
size_t UseFileMarkersCommand(WindowPort& w);
// Points found for the user (silences, a point file) into the list as one change; the caller has
// kept them inside the file. Returns how many it added or labelled.
size_t AddFoundPoints(WindowPort& w, std::vector<CutPoint> points);
// Ctrl+Z and Ctrl+Shift+Z: the latest change to the list taken back, or done again; the first
// point it put back is selected.
void UndoPointsCommand(WindowPort& w);
void RedoPointsCommand(WindowPort& w);
