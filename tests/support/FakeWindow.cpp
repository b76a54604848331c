#include "tests/support/FakeWindow.h"

#include <algorithm>

#include "app/Stop.h"
#include "tests/support/VirtualAudioDevice.h"

FakeWindow::FakeWindow() { session.ring.opener = OpenVirtualAudioDevice; }

FakeWindow::~FakeWindow() {
    FreeChain(session.chain);
    CloseOutput(session.ring);
}

void FakeWindow::PressStop() {
    ++stopPresses;
    StopCommand(*this);
}

void FakeWindow::ShowSliderSecond(int second) { sliderSecond = std::clamp(second, 0, sliderMaximum); }

void FakeWindow::SetSliderMaximum(int seconds) {
    sliderMaximum = std::max(seconds, 0);
    sliderSecond = std::min(sliderSecond, sliderMaximum);
}

void FakeWindow::SetScrollRange(int min, int max, int page, int pos) {
    session.scroll = {min, std::max(min, max), std::max(page, 0), pos};
    SetScrollPosition(pos);
}

void FakeWindow::SetScrollPosition(int pos) {
    session.scroll.pos = std::clamp(pos, session.scroll.min, BarTop(session.scroll));
}

void FakeWindow::SetZoomEntries(const std::vector<std::string>& entries, int selected) {
    zoomEntries = entries;
    zoomSelected = selected;
}

std::string FakeWindow::ZoomText() const {
    return zoomSelected >= 0 && zoomSelected < int(zoomEntries.size()) ? zoomEntries[zoomSelected]
                                                                        : std::string();
}

void FakeWindow::LoadRegion(uint32_t rate, uint32_t firstSecond, uint32_t frames, uint32_t zoom) {
    const uint32_t seconds = (frames + rate - 1) / rate;
    Document& doc = session.document;
    doc.rate = rate;
    doc.format = SampleFormat{.encoding = SampleEncoding::SignedInt, .containerBytes = 2,
                              .validBits = 16, .channels = 2, .rate = rate, .blockAlign = 4};
    doc.totalFrames = firstSecond * rate + frames;
    SetSliderMaximum(int(doc.totalFrames / rate));
    InitChain(session.chain, rate * 4, int(seconds));
    session.region = {firstSecond * rate, frames};
    session.view.zoom = zoom;
    session.view.viewStart = 0;
    SetScrollRange(0, ScrollMaximum(seconds, zoom), clientWidth, 0);
}
