#include "app/PointEdit.h"

#include "app/Session.h"
#include "app/TypedTime.h"
#include "app/WindowPort.h"

void ShowPoint(WindowPort& w, uint32_t frame) {
    const Session& s = w.Records();
    char text[32];
    FormatPointText(text, sizeof text, frame, s.region.regionStart, s.document.rate);
    w.SetPointText(text);
}

void EnterPoint(WindowPort& w, const char* text) {
    Session& s = w.Records();
    uint64_t frame = 0;
    if (s.chain.count == 0 || !FrameOfSecondsText(text, s.document.rate, &frame))
        return;
    // Kept in the region and rounded down to a multiple of 4, as a click in the view.
    const uint64_t start = s.region.regionStart;
    uint64_t point = frame > start ? frame - start : 0;
    if (point > s.region.regionLength)
        point = s.region.regionLength;
    const uint32_t dividePoint = uint32_t(point) & ~3u;
    s.view.dividePoint = dividePoint;
    s.view.playMark = dividePoint;
    ShowPoint(w, dividePoint);
    w.PaintView(Columns::Reuse);
}
