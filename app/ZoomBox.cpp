#include "app/ZoomBox.h"

#include <algorithm>

#include "app/Session.h"
#include "app/WindowPort.h"
#include "view/ZoomList.h"

void BuildZoomList(WindowPort& w) {
    std::vector<std::string> entries;
    for (uint32_t value : ZoomValues(w.Records().document.rate))
        entries.push_back(ZoomEntryText(value));
    // Selecting from code notifies nothing: zoom changes at the next Pickup or user choice.
    const int selected = int(entries.size()) > kDefaultZoomEntry ? kDefaultZoomEntry : -1;
    w.SetZoomEntries(entries, selected);
}

void ZoomFromBox(WindowPort& w) {
    Session& session = w.Records();
    const std::string text = w.ZoomText().substr(0, 15);
    const uint32_t rate = session.document.rate;
    // An empty box keeps the zoom, which may be a faster file's: it too must not pass the rate.
    session.view.zoom = std::min(ZoomFromText(text.c_str(), rate, session.view.zoom), rate);
}
