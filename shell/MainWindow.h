#pragma once
// The one top-level window: the controls in their band of 144 pixels, the waveform view below,
// the four timers, and the dispatch of commands, scrolls, timers, clicks and drops to the
// modules that handle them, which see the window only through its WindowPort. UI thread only.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <string>

#include "app/ScrollCodes.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "platform/Dialogs.h"

#include "view/ViewPainting.h"

class PointsPanel;
class ViewWidget;

// Control ids, also each control's objectName.
enum ControlId {
    ID_FILE = 1, ID_FPLAY = 2, ID_STOP = 3, ID_PICKUP = 4, ID_EPLAY = 8, ID_FOLLOW = 9,
    ID_ZOOMSET = 10, ID_DIVIDE = 11, ID_ZOOMBOX = 12, ID_TIMEEDIT = 100, ID_POINTEDIT = 102,
    ID_VIEWSCROLL = 1000,
};

// "Total %d:%02d": the length in whole seconds as minutes and seconds.
std::string TotalText(uint32_t totalFrames, uint32_t rate);

class MainWindow : public QWidget, public WindowPort {
    Q_OBJECT
public:
    // Builds the controls, clicks STOP and makes the view resources. `opener` is the audio
    // device the output ring uses (tests pass a virtual one).
    explicit MainWindow(AudioDeviceOpener opener = OpenSdlAudioDevice);
    ~MainWindow() override;

    Session& session() { return session_; }

    // Runs a command by control id, as a click or a program-sent command would.
    void Command(int id);
    // Runs the work of a timer now (a tick, or "sent at once").
    void Timer(TimerId id);
    bool TimerRunning(TimerId id) const;
    // The view scroll bar's page, as a resize sets it; the position is kept within the range.
    void SetScrollPage(int page);

    // The window port.
    Session& Records() override { return session_; }
    void PressStop() override;
    void StartTimer(TimerId id, int milliseconds) override;
    void KillTimer(TimerId id) override;
    int SliderSecond() const override;
    void ShowSliderSecond(int second) override;
    void SetSliderMaximum(int seconds) override;
    void SetTimeText(const char* text) override;
    void SetPointText(const char* text) override;
    void SetScrollRange(int min, int max, int page, int pos) override;
    void SetScrollPosition(int pos) override;
    int ScrollPosition() const override { return session_.scroll.pos; }
    void SetZoomEntries(const std::vector<std::string>& entries, int selected) override;
    std::string ZoomText() const override;
    void ShowFollow(bool on) override;
    int ClientWidth() const override { return width(); }
    int ClientHeight() const override { return height(); }
    int ViewWidth() const override { return session_.surface.width; }
    void PaintView(Columns columns) override;
    void RepaintBand() override { repaint(); }
    void SetTitle(const char* title) override;
    void ShowStatus(const char* text) override;
    void ShowPoints(int selectedRow) override;
    DialogOwner* Owner() override { return &owner_; }

    // The controls, in creation order.
    QSlider* slider = nullptr;
    QPushButton* fileButton = nullptr;
    QPushButton* fplayButton = nullptr;
    QPushButton* eplayButton = nullptr;
    QPushButton* followButton = nullptr;
    QPushButton* stopButton = nullptr;
    QPushButton* pickupButton = nullptr;
    QLineEdit* timeEdit = nullptr;
    QLineEdit* pointEdit = nullptr;
    QPushButton* zoomSetButton = nullptr;
    QComboBox* zoomBox = nullptr;
    QPushButton* divideButton = nullptr;
    QScrollBar* viewScrollBar = nullptr;
    ViewWidget* view = nullptr;
    QLabel* statusLine = nullptr;  // objectName "status"
    PointsPanel* pointsPanel = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // The wheel over the view and over its scroll bar.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void MakeControls();
    void MakeStatusLine();
    void PlaceStatusLine();
    void ConnectControls();
    void ConnectInput();
    // The points' panel, keys and view drags (shell/MainWindowPoints.cpp).
    void MakePointsPanel();
    void ConnectPoints();
    void ConnectPointKeys();
    void ConnectViewPointer();
    void UseFileMarkers();
    // The view's height: what the band above and the panel below leave (below 0 in a window
    // too low for them).
    int ViewHeight() const;
    void PlaceViewAndPanel();
    void WheelScroll(int notches);
    void WheelZoom(int notches, int column);
    void SliderAction(int action);
    void SliderStep(int code);
    void ScrollAction(int action);
    void ShowScrollPosition();
    ViewRecords PaintRecords();
    void Destroy();

    Session session_;
    DialogOwner owner_{this};
    QTimer timers_[kTimerCount];  // index: timer id - 1
    bool destroyed_ = false;
    bool dragging_ = false;  // a press on a point's line: its release is no click
    int wheelRest_ = 0;  // eighths of a degree turned short of a whole notch
    QString status_;     // the status line's whole text, shortened to fit when shown
};
