#pragma once
// The one top-level window: the controls in their band of 144 pixels, the waveform view below,
// the four timers, and the dispatch of commands, scrolls, timers, clicks and drops to the
// modules that handle them. UI thread only.
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QTimer>
#include <QWidget>
#include <string>

#include "shell/Session.h"

class ViewWidget;

// Control ids, also each control's objectName.
enum ControlId {
    ID_FILE = 1, ID_FPLAY = 2, ID_STOP = 3, ID_PICKUP = 4, ID_EPLAY = 8, ID_FOLLOW = 9,
    ID_ZOOMSET = 10, ID_DIVIDE = 11, ID_ZOOMBOX = 12, ID_TIMEEDIT = 100, ID_POINTEDIT = 102,
    ID_VIEWSCROLL = 1000,
};

// Scroll request codes of the view scroll bar and of the slider.
enum ScrollCode {
    SB_LINELEFT = 0, SB_LINERIGHT = 1, SB_PAGELEFT = 2, SB_PAGERIGHT = 3, SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5, SB_LEFT = 6, SB_RIGHT = 7, SB_ENDSCROLL = 8,
    TB_LINEUP = 0, TB_LINEDOWN = 1, TB_PAGEUP = 2, TB_PAGEDOWN = 3, TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5, TB_TOP = 6, TB_BOTTOM = 7, TB_ENDTRACK = 8,
};

// The format line drawn at (80, 10): "%dHz %dbit %s" with "none", "mono" or "stereo" for 0, 1
// or 2 channels ("%d ch" beyond).
std::string FormatLineText(uint32_t rate, uint32_t bits, uint32_t channels);
// "Total %d:%02d": the length in whole seconds as minutes and seconds.
std::string TotalText(uint32_t totalFrames, uint32_t rate);

class MainWindow : public QWidget {
    Q_OBJECT
public:
    // Builds the controls, clicks STOP and makes the view resources. `opener` is the audio
    // device the output ring uses (tests pass a virtual one).
    explicit MainWindow(AudioDeviceOpener opener = OpenSdlAudioDevice);
    ~MainWindow() override;

    Session& session() { return session_; }

    // Runs a command by control id, as a click or a program-sent command would.
    void Command(int id);
    // Runs the work of timer 1..4 now (a tick, or "sent at once").
    void Timer(int id);
    void StartTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool TimerRunning(int id) const;
    // Presses STOP in the transport group and runs the STOP command.
    void ClickStop();

    // The view scroll bar, with the numbers the handlers think in. Position is kept within
    // min .. max - page + 1 (or min when that is smaller), as the bar does.
    void SetScrollRange(int min, int max, int page, int pos);  // all four together
    void SetScrollPage(int page);
    void SetScrollPosition(int pos);
    int ScrollPosition() const { return session_.scroll.pos; }

    void SetWindowTitle(const char* title);
    // The point edit: region-relative `frame` as seconds of the file.
    void ShowPoint(uint32_t frame);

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

    // The path of the document that is loaded now, put back when an open fails.
    std::string openedPath;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void MakeControls();
    void ConnectControls();
    void SliderAction(int action);
    void SliderStep(int code);
    void ScrollAction(int action);
    int ScrollTop() const;  // the highest position the bar can stand at
    void ShowScrollPosition();
    void Destroy();

    Session session_;
    QTimer timers_[5];  // index = timer id 1..4
    bool destroyed_ = false;
};
