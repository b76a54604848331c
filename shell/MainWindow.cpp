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

#include "app/EditPlay.h"
#include "app/FilePlay.h"
#include "app/Navigation.h"
#include "app/OpenFlow.h"
#include "app/Pickup.h"
#include "app/Stop.h"
#include "divide/DivideDialog.h"
#include "shell/FileEntries.h"
#include "shell/PointsPanel.h"
#include "shell/ViewScrollBar.h"
#include "view/OverviewSlider.h"
#include "view/ViewWidget.h"
#include "wave/FormatLine.h"

namespace {

constexpr int kDefaultWidth = 800;
// The band, a view of 456 rows and the points' panel.
constexpr int kDefaultHeight = 600 + kPointsPanelHeight;
constexpr int kMinimumOuterWidth = 640;

QPushButton* MakeButton(QWidget* parent, const char* text, int id, QRect geometry) {
    auto* button = new QPushButton(MainWindow::tr(text), parent);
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
    MakeStatusLine();
    MakePointsPanel();
    ConnectControls();
    ConnectInput();
    ConnectPoints();

    for (int i = 0; i < kTimerCount; ++i) {
        timers_[i].setTimerType(Qt::PreciseTimer);
        connect(&timers_[i], &QTimer::timeout, this, [this, i] { Timer(TimerId(i + 1)); });
    }

    PressStop();
    CreateViewResources(session_.peaks, session_.surface, width(), ViewHeight());
}

MainWindow::~MainWindow() {
    Destroy();
    // The list reads the records while it goes; the records go before the base class takes the
    // children.
    delete pointsPanel;
}

namespace {

// The buttons and edits by id, text and place; the slider and the scroll bar span the width.
struct ControlPlace {
    int id;
    const char* text;  // null for an edit
    QRect geometry;
};
constexpr int kSliderTop = 32, kSliderHeight = 32, kScrollTop = 128, kScrollHeight = 16;
const ControlPlace kControls[] = {
    {ID_FILE, "FILE", {10, 6, 64, 24}},        {ID_FPLAY, "FPLAY", {96, 64, 64, 24}},
    {ID_EPLAY, "EPLAY", {96, 94, 48, 24}},     {ID_FOLLOW, "S", {144, 94, 16, 24}},
    {ID_STOP, "STOP", {176, 68, 64, 48}},      {ID_PICKUP, "Pickup", {336, 64, 64, 24}},
    {ID_TIMEEDIT, nullptr, {256, 64, 64, 24}}, {ID_POINTEDIT, nullptr, {256, 94, 64, 24}},
    {ID_ZOOMSET, "ZoomSet", {416, 64, 64, 24}}, {ID_DIVIDE, "Divide", {336, 94, 64, 24}},
};
// Wide enough for the largest entry with its unit ("768000 px/s").
const QRect kZoomBoxPlace{416, 94, 112, 24};

QRect PlaceOf(int id) {
    for (const ControlPlace& c : kControls)
        if (c.id == id)
            return c.geometry;
    return {};
}

const char* TextOf(int id) {
    for (const ControlPlace& c : kControls)
        if (c.id == id)
            return c.text;
    return "";
}

// A list without an edit field. The 100 pixels of its height are the dropped list's; the
// closed box is as tall as the buttons beside it.
QComboBox* MakeZoomBox(QWidget* parent) {
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::number(ID_ZOOMBOX));
    box->setEditable(false);
    box->setGeometry(kZoomBoxPlace);
    box->setMaxVisibleItems(5);
    // Without this the style drops the whole list over the view, past the box's 100 pixels.
    box->setStyleSheet("QComboBox { combobox-popup: 0; }");
    return box;
}

// The transport buttons are one group of push-like radio buttons: the pressed one tells what
// plays.
void GroupTransport(QWidget* parent, std::initializer_list<QPushButton*> buttons) {
    auto* transport = new QButtonGroup(parent);
    transport->setExclusive(true);
    for (QPushButton* b : buttons) {
        b->setCheckable(true);
        transport->addButton(b);
    }
}

}  // namespace

void MainWindow::MakeControls() {
    const int w = width();
    slider = new OverviewSlider({session_.overview, session_.chain, session_.region, session_.view,
                                 session_.points.list},
                                this);
    slider->setObjectName("slider");
    slider->setAccessibleName("test");
    slider->setGeometry(0, kSliderTop, w, kSliderHeight);
    slider->setRange(0, 0);
    slider->setSingleStep(1);
    slider->setPageStep(5);
    slider->setTickInterval(60);
    slider->setTickPosition(QSlider::TicksBelow);

    auto button = [this](int id) { return MakeButton(this, TextOf(id), id, PlaceOf(id)); };
    fileButton = button(ID_FILE);
    fplayButton = button(ID_FPLAY);
    eplayButton = button(ID_EPLAY);
    followButton = button(ID_FOLLOW);
    stopButton = button(ID_STOP);
    pickupButton = button(ID_PICKUP);
    timeEdit = MakeEdit(this, ID_TIMEEDIT, PlaceOf(ID_TIMEEDIT));
    pointEdit = MakeEdit(this, ID_POINTEDIT, PlaceOf(ID_POINTEDIT));
    zoomSetButton = button(ID_ZOOMSET);
    zoomSetButton->hide();

    zoomBox = MakeZoomBox(this);
    timeEdit->setText("00:00");

    divideButton = button(ID_DIVIDE);
    viewScrollBar = new ViewScrollBar(this);
    viewScrollBar->setObjectName(QString::number(ID_VIEWSCROLL));
    viewScrollBar->setGeometry(0, kScrollTop, w, kScrollHeight);
    viewScrollBar->setRange(0, 0);

    view = new ViewWidget(this);

    // "S" is a push-like check box.
    GroupTransport(this, {fplayButton, eplayButton, stopButton});
    followButton->setCheckable(true);
}

int MainWindow::ViewHeight() const { return height() - kControlBandHeight - kPointsPanelHeight; }

// The view between the band and the points' panel, which keeps its height while it can.
void MainWindow::PlaceViewAndPanel() {
    const int w = width(), viewHeight = std::max(0, ViewHeight());
    view->setGeometry(0, kControlBandHeight, w, viewHeight);
    pointsPanel->setGeometry(0, kControlBandHeight + viewHeight, w,
                             std::clamp(height() - kControlBandHeight, 0, kPointsPanelHeight));
}

// Right of the total, to the window's right edge.
constexpr int kStatusLeft = 336, kStatusTop = 6, kStatusHeight = 24, kStatusMargin = 10;

void MainWindow::MakeStatusLine() {
    statusLine = new QLabel(this);
    statusLine->setObjectName("status");
    statusLine->setTextFormat(Qt::PlainText);
    PlaceStatusLine();
}

// A text too long for the line loses its end; the whole of it is the line's tool tip.
void MainWindow::PlaceStatusLine() {
    statusLine->setGeometry(kStatusLeft, kStatusTop,
                            std::max(0, width() - kStatusLeft - kStatusMargin), kStatusHeight);
    statusLine->setText(
        statusLine->fontMetrics().elidedText(status_, Qt::ElideRight, statusLine->width()));
    statusLine->setToolTip(status_);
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

void MainWindow::paintEvent(QPaintEvent*) {
    const Document& doc = session_.document;
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    // Text is placed by its top-left corner.
    painter.drawText(80, 10 + metrics.ascent(),
                     QString::fromStdString(FormatLineText(doc.format)));
    painter.drawText(256, 10 + metrics.ascent(),
                     QString::fromStdString(TotalText(doc.totalFrames, doc.rate)));
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int w = width();
    // The minimum is the outer width; the frame's own width is known only once it is decorated.
    setMinimumWidth(std::max(1, kMinimumOuterWidth - (frameGeometry().width() - w)));
    ResizeView(session_.peaks, session_.surface, w, ViewHeight());
    SetScrollPage(w);
    slider->setGeometry(0, kSliderTop, w, kSliderHeight);
    viewScrollBar->setGeometry(0, kScrollTop, w, kScrollHeight);
    PlaceViewAndPanel();
    PlaceStatusLine();
    PaintView(Columns::Rebuild);
}

namespace {

// A dropped file is read, never taken: the drop is always a copy, so that a source that proposed
// a move does not delete its file afterwards. A source that allows no copy is refused.
bool AcceptAsCopy(QDropEvent* event) {
    if (!event->possibleActions().testFlag(Qt::CopyAction) ||
        FirstDroppedPath(*event->mimeData()).empty())
        return false;
    event->setDropAction(Qt::CopyAction);
    event->accept();
    return true;
}

}  // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent* event) { AcceptAsCopy(event); }

void MainWindow::dragMoveEvent(QDragMoveEvent* event) { AcceptAsCopy(event); }

void MainWindow::dropEvent(QDropEvent* event) {
    if (!AcceptAsCopy(event))
        return;
    // The other files of the drop are ignored.
    const std::string path = FirstDroppedPath(*event->mimeData());
    if (path.empty())
        return;
    // Ctrl as it is at the drop; the application's modifier state is empty during one.
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    DropEntry(*this, path.c_str(), event->position().toPoint(), ctrl);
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
    KillTimer(TimerId::FileDisplay);
    KillTimer(TimerId::FileRefill);
    // Edit play's timers end with the window; this one outlives its close, so they end here.
    KillTimer(TimerId::EditRefill);
    KillTimer(TimerId::EditDisplay);
    session_.overview.Stop();
    session_.document.readHandle.Close();
    FreeChain(session_.chain);
    CloseOutput(session_.ring);
    DestroyViewResources(session_.peaks, session_.surface);
}
