#pragma once
// Scrolling, zooming and the click that sets the divide point. UI thread.
#include <cstdint>

class WindowPort;
struct Session;

// A request of the view scroll bar (SB_* code; trackPosition for SB_THUMBTRACK): moves the
// scroll position, viewStart follows, and the view repaints reusing the columns still in view.
// Ignored while edit play follows the sound.
void ScrollView(WindowPort& w, int code, int trackPosition);
// A zoom box selection: takes the new zoom, repaints with rebuild and rescales the scroll bar.
// viewStart stays.
void ZoomChanged(WindowPort& w);
// A zoom chosen with the wheel over view column `column`: takes the new zoom from the zoom box
// as ZoomChanged does, but keeps the frame under that column where it is, unless the divide
// point would then leave the view it was in: then the divide point keeps its column. Repaints
// with rebuild and rescales the scroll bar.
void ZoomAround(WindowPort& w, int column);
// The region frame a click at view column `x` means, as ClickView takes it: kept in the region
// and rounded down to a multiple of 4. A region must be loaded.
uint32_t RegionFrameAt(const Session& s, int x);
// A left-button release at client (x, y): inside the view and with a region loaded, the frame
// there (rounded down to a multiple of 4) becomes the divide point and the play mark.
void ClickView(WindowPort& w, int x, int y);
