#pragma once
// Going to the points of the list and the file's markers, and dragging a point's line in the
// view. The divide point set here is the point's own frame, which need not be a multiple of 4
// as a click's is. UI thread.
#include <cstdint>

class WindowPort;

// Double-click or Enter on a row: the slider to the point's second, a Pickup around it, and the
// divide point and the play mark on the point, the view scrolled to show it.
void GoToPointCommand(WindowPort& w, int row);

enum class Toward { Next, Previous };
// N and P: the divide point to the nearest point of the list or marker of the file after (or
// before) it, picking up around that one when it lies outside the region; without a region,
// from the slider's second. Nothing when there is none that way.
void JumpToPointCommand(WindowPort& w, Toward toward);

// The row of the list whose line the view shows within a few columns of view column `x`, or -1.
int PointRowAt(WindowPort& w, int x);
// A left press at view column `x`: on a point's line it starts dragging that point and returns
// true (the press is then no click); else false.
bool PressOnPoint(WindowPort& w, int x);
// The pointer moved to view column `x` with the button down: the dragged line follows it, to
// the frame a click there would set.
void DragPoint(WindowPort& w, int x);
// The release of a drag at view column `x`: the point goes there, one step of Undo, unless
// another point is there or it is the end of the file (then it stays). A release that did not
// move the line sets the divide point on the point instead.
void DropPoint(WindowPort& w, int x);
