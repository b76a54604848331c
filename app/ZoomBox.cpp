#include "app/ZoomBox.h"

#include <algorithm>

#include "app/Session.h"
#include "app/WindowPort.h"
#include "view/ZoomList.h"

namespace {

std::vector<std::string> ZoomEntries(uint32_t rate) {
    std::vector<std::string> entries;
    for (uint32_t value : ZoomValues(rate))
        entries.push_back(ZoomEntryText(value));
    return entries;
}

int DefaultEntry(const std::vector<std::string>& entries) {
    return int(entries.size()) > kDefaultZoomEntry ? kDefaultZoomEntry : -1;
}

}  // namespace

void BuildZoomList(WindowPort& w) {
    const std::vector<std::string> entries = ZoomEntries(w.Records().document.rate);
    // Selecting from code notifies nothing: zoom changes at the next Pickup or user choice.
    w.SetZoomEntries(entries, DefaultEntry(entries));
}

void SelectZoomEntry(WindowPort& w, const std::string& text) {
    const std::vector<std::string> entries = ZoomEntries(w.Records().document.rate);
    const auto found = std::find(entries.begin(), entries.end(), text);
    w.SetZoomEntries(entries, found != entries.end() ? int(found - entries.begin())
                                                     : DefaultEntry(entries));
}

void ZoomFromBox(WindowPort& w) {
    Session& session = w.Records();
    const std::string text = w.ZoomText().substr(0, 15);
    const uint32_t rate = session.document.rate;
    // An empty box keeps the zoom, which may be a faster file's: it too must not pass the rate.
    session.view.zoom = std::min(ZoomFromText(text.c_str(), rate, session.view.zoom), rate);
}
