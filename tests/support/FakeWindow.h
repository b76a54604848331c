#pragma once
// A window port without a window: it keeps what the handlers show and records what they ask,
// so that handler tests run in a core test program, without Qt. Like the real window it keeps
// the slider and the scroll position within their ranges, and STOP runs the STOP command.
//
//   FakeWindow w;
//   w.Records().document.rate = 44100;
//   EnterTime(w, "1:05");
//   EXPECT_EQ(w.sliderSecond, 65);
#include <map>
#include <string>
#include <vector>

#include "app/Session.h"
#include "app/WindowPort.h"

class FakeWindow : public WindowPort {
public:
    FakeWindow();
    ~FakeWindow() override;

    Session& Records() override { return session; }
    void PressStop() override;
    void StartTimer(TimerId id, int milliseconds) override { timers[id] = milliseconds; }
    void KillTimer(TimerId id) override { timers.erase(id); }
    int SliderSecond() const override { return sliderSecond; }
    void ShowSliderSecond(int second) override;
    void SetSliderMaximum(int seconds) override;
    void SetTimeText(const char* text) override { timeText = text; }
    void SetPointText(const char* text) override { pointText = text; }
    void SetScrollRange(int min, int max, int page, int pos) override;
    void SetScrollPosition(int pos) override;
    int ScrollPosition() const override { return session.scroll.pos; }
    void SetZoomEntries(const std::vector<std::string>& entries, int selected) override;
    std::string ZoomText() const override;
    void ShowFollow(bool on) override { follow = on; }
    int ClientWidth() const override { return clientWidth; }
    int ClientHeight() const override { return clientHeight; }
    int ViewWidth() const override { return clientWidth; }
    void ShowPoints(int selectedRow) override { shownPoints.push_back(selectedRow); }
    void PaintView(Columns columns) override { paints.push_back(columns); }
    void RepaintBand() override { ++bandRepaints; }
    void SetTitle(const char* text) override { title = text; }
    void ShowStatus(const char* text) override { status = text; }
    DialogOwner* Owner() override { return nullptr; }

    // A region of `frames` frames from second `firstSecond` of a 16-bit stereo document at
    // `rate`, as Pickup leaves it (blocks zero-filled) at zoom `zoom`: the scroll bar spans it.
    void LoadRegion(uint32_t rate, uint32_t firstSecond, uint32_t frames, uint32_t zoom = 100);

    Session session;
    int sliderSecond = 0, sliderMaximum = 0;
    std::string timeText = "00:00", pointText, title = "Marrowcleft", status;
    std::vector<std::string> zoomEntries;
    int zoomSelected = -1;
    bool follow = false;
    int clientWidth = 800, clientHeight = 600;
    std::map<TimerId, int> timers;  // running ones, with their period in milliseconds
    std::vector<Columns> paints;
    std::vector<int> shownPoints;  // the selected row of each time the list was shown
    int bandRepaints = 0, stopPresses = 0;
};
