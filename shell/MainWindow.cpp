#include "shell/MainWindow.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QMimeData>
#include <QPainter>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QUrl>
#include <algorithm>
#include <cstdio>

#include "divide/DivideDialog.h"
#include "playback/EditPlay.h"
#include "playback/FilePlay.h"
#include "region/Pickup.h"
#include "shell/OpenFile.h"
#include "view/Navigation.h"
#include "view/ViewPainting.h"
#include "view/ViewWidget.h"

namespace {

constexpr int kDefaultWidth = 800;
constexpr int kDefaultHeight = 600;
constexpr int kMinimumOuterWidth = 640;

QPushButton* MakeButton(QWidget* parent, const char* text, int id, QRect geometry) {
    auto* button = new QPushButton(QString::fromUtf8(text), parent);
    button->setObjectName(QString::number(id));
    button->setGeometry(geometry);
    return button;
}

QLineEdit* MakeEdit(QWidget* parent, int id, QRect geometry) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    edit->setGeometry(geometry);
    edit->setAlignment(Qt::AlignCenter);
    // Files dropped on an edit belong to the window, as everywhere else on it.
    edit->setAcceptDrops(false);
    return edit;
}

}  // namespace

std::string FormatLineText(uint32_t rate, uint32_t bits, uint32_t channels) {
    static const char* const words[] = {"none", "mono", "stereo"};
    char text[64];
    if (channels < 3)
        std::snprintf(text, sizeof text, "%uHz %ubit %s", rate, bits, words[channels]);
    else
        std::snprintf(text, sizeof text, "%uHz %ubit %u ch", rate, bits, channels);
    return text;
}

std::string TotalText(uint32_t totalFrames, uint32_t rate) {
    uint32_t seconds = rate ? totalFrames / rate : 0;
    char text[32];
    std::snprintf(text, sizeof text, "Total %u:%02u", seconds / 60, seconds % 60);
    return text;
}

MainWindow::MainWindow(AudioDeviceOpener opener) {
    // The icons live in the UI library; a static library's resources need this to be linked.
    Q_INIT_RESOURCE(resources);
    session_.ring.opener = opener;

    setWindowTitle("Marrowcleft");
    QIcon icon;
    icon.addFile(":/icons/107.xpm");
    icon.addFile(":/icons/108.xpm");
    setWindowIcon(icon);
    setAcceptDrops(true);
    setMinimumWidth(kMinimumOuterWidth);
    resize(kDefaultWidth, kDefaultHeight);
    MakeControls();
    ConnectControls();

    for (int id = 1; id <= 4; ++id) {
        timers_[id].setTimerType(Qt::PreciseTimer);
        connect(&timers_[id], &QTimer::timeout, this, [this, id] { Timer(id); });
    }

    ClickStop();
    CreateViewResources(*this, width(), height() - kControlBandHeight);
}

MainWindow::~MainWindow() { Destroy(); }

void MainWindow::MakeControls() {
    const int w = width();
    slider = new QSlider(Qt::Horizontal, this);
    slider->setObjectName("slider");
    slider->setAccessibleName("test");
    slider->setGeometry(0, 32, w, 32);
    slider->setRange(0, 0);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickInterval(60);
    slider->setTickPosition(QSlider::TicksBelow);

    fileButton = MakeButton(this, "FILE", ID_FILE, {10, 6, 64, 24});
    fplayButton = MakeButton(this, "FPLAY", ID_FPLAY, {96, 64, 64, 24});
    eplayButton = MakeButton(this, "EPLAY", ID_EPLAY, {96, 94, 48, 24});
    followButton = MakeButton(this, "S", ID_FOLLOW, {144, 94, 16, 24});
    stopButton = MakeButton(this, "STOP", ID_STOP, {176, 68, 64, 48});
    pickupButton = MakeButton(this, "Pickup", ID_PICKUP, {336, 64, 64, 24});
    timeEdit = MakeEdit(this, ID_TIMEEDIT, {256, 64, 64, 24});
    pointEdit = MakeEdit(this, ID_POINTEDIT, {256, 94, 64, 24});
    zoomSetButton = MakeButton(this, "ZoomSet", ID_ZOOMSET, {416, 64, 64, 24});
    zoomSetButton->hide();

    // A list without an edit field. The 100 pixels of its height are the dropped list's; the
    // closed box is as tall as the buttons beside it.
    zoomBox = new QComboBox(this);
    zoomBox->setObjectName(QString::number(ID_ZOOMBOX));
    zoomBox->setEditable(false);
    zoomBox->setGeometry(416, 94, 64, 24);
    zoomBox->setMaxVisibleItems(5);
    // Without this the style drops the whole list over the view, past the box's 100 pixels.
    zoomBox->setStyleSheet("QComboBox { combobox-popup: 0; }");
    timeEdit->setText("00:00");

    divideButton = MakeButton(this, "Divide", ID_DIVIDE, {336, 94, 64, 24});
    viewScrollBar = new QScrollBar(Qt::Horizontal, this);
    viewScrollBar->setObjectName(QString::number(ID_VIEWSCROLL));
    viewScrollBar->setGeometry(0, 128, w, 16);
    viewScrollBar->setRange(0, 0);

    view = new ViewWidget(this);
    view->setGeometry(0, kControlBandHeight, w, std::max(0, height() - kControlBandHeight));

    // The transport buttons are one group of push-like radio buttons: the pressed one tells
    // what plays. "S" is a push-like check box.
    auto* transport = new QButtonGroup(this);
    transport->setExclusive(true);
    for (QPushButton* button : {fplayButton, eplayButton, stopButton}) {
        button->setCheckable(true);
        transport->addButton(button);
    }
    followButton->setCheckable(true);
}

void MainWindow::ConnectControls() {
    const std::pair<QPushButton*, int> commands[] = {
        {fileButton, ID_FILE},     {fplayButton, ID_FPLAY},   {eplayButton, ID_EPLAY},
        {followButton, ID_FOLLOW}, {stopButton, ID_STOP},     {pickupButton, ID_PICKUP},
        {zoomSetButton, ID_ZOOMSET}, {divideButton, ID_DIVIDE},
    };
    for (auto [button, id] : commands)
        connect(button, &QPushButton::clicked, this, [this, id = id] { Command(id); });
    // activated fires only for the user's choice; an index set by the program notifies nothing.
    connect(zoomBox, &QComboBox::activated, this, [this] { Command(ID_ZOOMBOX); });

    connect(slider, &QSlider::actionTriggered, this, &MainWindow::SliderAction);
    connect(slider, &QSlider::sliderReleased, this, [this] {
        SliderMoved(*this, TB_THUMBPOSITION, slider->value());
        SliderMoved(*this, TB_ENDTRACK, slider->value());
    });
    connect(viewScrollBar, &QScrollBar::actionTriggered, this, &MainWindow::ScrollAction);
    // The bar's "Scroll here" sets its value with no action: the view did not move, so the
    // thumb goes back to where the view is.
    connect(viewScrollBar, &QScrollBar::valueChanged, this, [this](int value) {
        if (value != session_.scroll.pos)
            ShowScrollPosition();
    });
    connect(viewScrollBar, &QScrollBar::sliderReleased, this, [this] {
        ScrollView(*this, SB_THUMBPOSITION, viewScrollBar->sliderPosition());
        ScrollView(*this, SB_ENDSCROLL, 0);
        ShowScrollPosition();
    });
}

void MainWindow::Command(int id) {
    switch (id) {
    case ID_FILE:
        if (ChooseFile(*this))
            OpenPath(*this);
        break;
    case ID_FPLAY: FilePlayCommand(*this); break;
    case ID_STOP: StopCommand(*this); break;
    case ID_PICKUP: PickupCommand(*this); break;
    case ID_EPLAY: EditPlayCommand(*this); break;
    case ID_FOLLOW: FollowCommand(*this); break;
    case ID_DIVIDE:
        if (session_.document.IsOpen() && session_.chain.count > 0)
            DivideCommand(*this);
        break;
    case ID_ZOOMBOX: ZoomChanged(*this); break;
    default: break;  // ZoomSet and the edits have no command
    }
}

void MainWindow::Timer(int id) {
    switch (id) {
    case 1: FileRefillTick(*this); break;
    case 2: FileDisplayTick(*this); break;
    case 3: EditRefillTick(*this); break;
    case 4: EditDisplayTick(*this); break;
    default: break;
    }
}

void MainWindow::StartTimer(int id, int milliseconds) {
    if (id >= 1 && id <= 4)
        timers_[id].start(milliseconds);
}

void MainWindow::KillTimer(int id) {
    if (id >= 1 && id <= 4)
        timers_[id].stop();
}

bool MainWindow::TimerRunning(int id) const { return id >= 1 && id <= 4 && timers_[id].isActive(); }

void MainWindow::ClickStop() { stopButton->click(); }

// Qt has moved the slider's position but not yet its value when an action arrives; the
// handler reads the value as the slider's position, so the value is brought along first.
void MainWindow::SliderAction(int action) {
    const int position = slider->sliderPosition();
    slider->setValue(position);
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: SliderStep(TB_LINEUP); break;
    case QAbstractSlider::SliderSingleStepAdd: SliderStep(TB_LINEDOWN); break;
    case QAbstractSlider::SliderPageStepSub: SliderStep(TB_PAGEUP); break;
    case QAbstractSlider::SliderPageStepAdd: SliderStep(TB_PAGEDOWN); break;
    case QAbstractSlider::SliderToMinimum: SliderStep(TB_TOP); break;
    case QAbstractSlider::SliderToMaximum: SliderStep(TB_BOTTOM); break;
    case QAbstractSlider::SliderMove:
        if (slider->isSliderDown()) {
            SliderMoved(*this, TB_THUMBTRACK, position);
        } else {
            // A wheel turn moves the thumb without a press: it is a move that has ended.
            SliderMoved(*this, TB_THUMBPOSITION, position);
            SliderMoved(*this, TB_ENDTRACK, position);
        }
        break;
    default: break;
    }
}

void MainWindow::SliderStep(int code) {
    SliderMoved(*this, code, slider->value());
    SliderMoved(*this, TB_ENDTRACK, slider->value());
}

void MainWindow::ScrollAction(int action) {
    int code;
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: code = SB_LINELEFT; break;
    case QAbstractSlider::SliderSingleStepAdd: code = SB_LINERIGHT; break;
    case QAbstractSlider::SliderPageStepSub: code = SB_PAGELEFT; break;
    case QAbstractSlider::SliderPageStepAdd: code = SB_PAGERIGHT; break;
    case QAbstractSlider::SliderMove: code = SB_THUMBTRACK; break;
    case QAbstractSlider::SliderToMinimum: code = SB_LEFT; break;
    case QAbstractSlider::SliderToMaximum: code = SB_RIGHT; break;
    default: return;
    }
    ScrollView(*this, code, viewScrollBar->sliderPosition());
    // The handler decides where the bar stands, not Qt's own step.
    ShowScrollPosition();
}

int MainWindow::ScrollTop() const {
    const ScrollInfo& s = session_.scroll;
    return std::max(s.min, s.max - std::max(s.page - 1, 0));
}

void MainWindow::ShowScrollPosition() {
    const QSignalBlocker blocker(viewScrollBar);
    viewScrollBar->setRange(session_.scroll.min, ScrollTop());
    viewScrollBar->setPageStep(std::max(session_.scroll.page, 1));
    viewScrollBar->setSliderPosition(session_.scroll.pos);
    viewScrollBar->setValue(session_.scroll.pos);
}

void MainWindow::SetScrollRange(int min, int max, int page, int pos) {
    session_.scroll.min = min;
    session_.scroll.max = std::max(min, max);
    session_.scroll.page = std::max(page, 0);
    session_.scroll.pos = pos;
    SetScrollPosition(pos);
}

void MainWindow::SetScrollPage(int page) {
    session_.scroll.page = std::max(page, 0);
    SetScrollPosition(session_.scroll.pos);
}

void MainWindow::SetScrollPosition(int pos) {
    session_.scroll.pos = std::clamp(pos, session_.scroll.min, ScrollTop());
    ShowScrollPosition();
}

void MainWindow::SetWindowTitle(const char* title) { setWindowTitle(QString::fromUtf8(title)); }

void MainWindow::ShowPoint(uint32_t frame) {
    char text[32];
    FormatPointText(text, sizeof text, frame, session_.region.regionStart, session_.document.rate);
    pointEdit->setText(QString::fromLatin1(text));
}

void MainWindow::paintEvent(QPaintEvent*) {
    const Document& doc = session_.document;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    // Text is placed by its top-left corner.
    painter.drawText(80, 10 + metrics.ascent(),
                     QString::fromStdString(FormatLineText(doc.rate, doc.bits, doc.channels)));
    painter.drawText(256, 10 + metrics.ascent(),
                     QString::fromStdString(TotalText(doc.totalFrames, doc.rate)));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width(), h = height();
    // The minimum is the outer width; the frame's own width is known only once it is decorated.
    setMinimumWidth(std::max(1, kMinimumOuterWidth - (frameGeometry().width() - w)));
    ResizeView(*this, w, h - kControlBandHeight);
    SetScrollPage(w);
    slider->setGeometry(0, 32, w, 32);
    viewScrollBar->setGeometry(0, 128, w, 16);
    view->setGeometry(0, kControlBandHeight, w, std::max(0, h - kControlBandHeight));
    PaintView(*this, 1);
}

namespace {

// A dropped file is read, never taken: the drop is always a copy, so that a source that proposed
// a move does not delete its file afterwards. A source that allows no copy is refused.
bool AcceptAsCopy(QDropEvent* event) {
    if (!event->mimeData()->hasUrls() || !event->possibleActions().testFlag(Qt::CopyAction))
        return false;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            event->setDropAction(Qt::CopyAction);
            event->accept();
            return true;
        }
    }
    return false;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { AcceptAsCopy(event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { AcceptAsCopy(event); }

void MainWindow::dropEvent(QDropEvent* event) {
    if (!AcceptAsCopy(event))
        return;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (!url.isLocalFile())
            continue;
        const QByteArray path = url.toLocalFile().toUtf8();
        // Ctrl as it is at the drop; the application's modifier state is empty during one.
        const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
        DropEntry(*this, path.constData(), event->position().toPoint(), ctrl);
        return;  // the other files of the drop are ignored
    }
}

void MainWindow::closeEvent(QCloseEvent* event) {
    Destroy();
    event->accept();
}

// What the window's destruction releases. Runs once, at close or at the latest in the destructor.
void MainWindow::Destroy() {
    if (destroyed_)
        return;
    destroyed_ = true;
    KillTimer(2);
    KillTimer(1);
    // Edit play's timers end with the window; this one outlives its close, so they end here.
    KillTimer(3);
    KillTimer(4);
    session_.document.readHandle.Close();
    FreeChain(session_.chain);
    CloseOutput(session_.ring);
    DestroyViewResources(*this);
}
