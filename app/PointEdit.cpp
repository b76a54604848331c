#include "app/PointEdit.h"

#include "app/Session.h"
#include "app/WindowPort.h"

void ShowPoint(WindowPort& w, uint32_t frame) {
    const Session& s = w.Records();
    char text[32];
    FormatPointText(text, sizeof text, frame, s.region.regionStart, s.document.rate);
    w.SetPointText(text);
}
