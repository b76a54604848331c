#pragma once
// What the handlers and flows need of the main window, and nothing else: the records, the
// transport's STOP, the four timers, the controls' values and the view's painting. The main
// window implements it; tests put a recording double in its place. No Qt here. UI thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "view/ViewState.h"

struct Session;
// Whatever the dialogs of a flow are shown over; only the toolkit side knows what it is.
struct DialogOwner;

enum class TimerId { FileRefill = 1, FileDisplay, EditRefill, EditDisplay };
constexpr int kTimerCount = 4;

class WindowPort {
public:
    virtual ~WindowPort() = default;

    // The process-wide records.
    virtual Session& Records() = 0;
    // Presses STOP in the transport group, which runs the STOP command.
    virtual void PressStop() = 0;

    virtual void StartTimer(TimerId id, int milliseconds) = 0;
    virtual void KillTimer(TimerId id) = 0;

    // The slider, in whole seconds. Showing a second moves the thumb without a scroll code.
    virtual int SliderSecond() const = 0;
    virtual void ShowSliderSecond(int second) = 0;
    virtual void SetSliderMaximum(int seconds) = 0;

    // The time edit and the point edit.
    virtual void SetTimeText(const char* text) = 0;
    virtual void SetPointText(const char* text) = 0;

    // The view scroll bar, in the handlers' numbers (ScrollInfo in the records). The position
    // is kept within the bar's range.
    virtual void SetScrollRange(int min, int max, int page, int pos) = 0;
    virtual void SetScrollPosition(int pos) = 0;
    virtual int ScrollPosition() const = 0;

    // The zoom box: its entries with one selected (nothing is notified), and the chosen text.
    virtual void SetZoomEntries(const std::vector<std::string>& entries, int selected) = 0;
    virtual std::string ZoomText() const = 0;

    // "S", the follow button: shows whether the view follows the sound.
    virtual void ShowFollow(bool on) = 0;

    // Sizes in pixels: the window's client area and the view's surface.
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual int ViewWidth() const = 0;

    // The list of points: shows the records' list again, with row `selectedRow` selected and in
    // sight (-1: none).
    virtual void ShowPoints(int selectedRow) = 0;

    // Draws the view from the records and shows it at once.
    virtual void PaintView(Columns columns) = 0;
    // Repaints the control band (format line and total) at once.
    virtual void RepaintBand() = 0;
    virtual void SetTitle(const char* title) = 0;
    // The status line beside the format line: what the last write made (UTF-8).
    virtual void ShowStatus(const char* text) = 0;

    virtual DialogOwner* Owner() = 0;
};
