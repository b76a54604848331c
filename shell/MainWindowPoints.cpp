// The main window's side of cutting at many points: the panel under the view, the keys of the
// points' commands, and the presses and drags in the view that move a point's line.
#include <QCoreApplication>
#include <QShortcut>

#include "app/Navigation.h"
#include "app/PointEdits.h"
#include "app/PointNavigation.h"
#include "markers/FindSilences.h"
#include "markers/PointFileFlow.h"
#include "markers/SplitAllFlow.h"
#include "shell/MainWindow.h"
#include "shell/PointsPanel.h"
#include "view/ViewWidget.h"

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("Points", text); }

}  // namespace

void MainWindow::MakePointsPanel() {
    pointsPanel = new PointsPanel(session_.points, session_.document, this);
    PlaceViewAndPanel();
}

void MainWindow::ShowPoints(int selectedRow) { pointsPanel->Show(selectedRow); }

void MainWindow::UseFileMarkers() {
    if (!session_.document.IsOpen()) return;
    if (session_.points.markers.empty()) {
        ShowStatus(Tr("このファイルにはマーカーがありません").toUtf8().constData());
        return;
    }
    const size_t added = UseFileMarkersCommand(*this);
    ShowStatus(Tr("分割点を %1 個加えました").arg(added).toUtf8().constData());
}

void MainWindow::ConnectPoints() {
    PointsPanel* panel = pointsPanel;
    const std::pair<QPushButton*, void (*)(WindowPort&)> commands[] = {
        {panel->addButton, AddPointCommand},         {panel->silencesButton, FindSilencesCommand},
        {panel->importButton, ImportPointsCommand},  {panel->exportButton, ExportPointsCommand},
        {panel->splitAllButton, SplitAllCommand},
    };
    for (auto [button, command] : commands)
        connect(button, &QPushButton::clicked, this, [this, command = command] { command(*this); });
    connect(panel->markersButton, &QPushButton::clicked, this, [this] { UseFileMarkers(); });
    connect(panel, &PointsPanel::rowActivated, this,
            [this](int row) { GoToPointCommand(*this, row); });
    // After the editor has closed: the list is shown again from the records.
    connect(
        panel, &PointsPanel::labelEdited, this,
        [this](int row, const QString& label) {
            LabelPointCommand(*this, row, label.toStdString());
        },
        Qt::QueuedConnection);
    ConnectPointKeys();
    ConnectViewPointer();
}

// The keys work wherever the focus is in the window, except where it types text (the edits and a
// label being edited take their own keys first).
void MainWindow::ConnectPointKeys() {
    const auto key = [this](QKeySequence sequence, auto handler) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, handler);
    };
    key(QKeySequence(Qt::Key_M), [this] { AddPointCommand(*this); });
    key(QKeySequence(Qt::Key_Delete), [this] {
        if (pointsPanel->SelectedRow() >= 0) RemovePointCommand(*this, pointsPanel->SelectedRow());
    });
    key(QKeySequence(Qt::CTRL | Qt::Key_M), [this] { UseFileMarkers(); });
    key(QKeySequence(Qt::Key_N), [this] { JumpToPointCommand(*this, Toward::Next); });
    key(QKeySequence(Qt::Key_P), [this] { JumpToPointCommand(*this, Toward::Previous); });
    key(QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoPointsCommand(*this); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), [this] { RedoPointsCommand(*this); });
    key(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D), [this] { SplitAllCommand(*this); });
}

// A press on a point's line drags it; any other press and release is the click that sets the
// divide point. Over a line the pointer shows that it can be moved.
void MainWindow::ConnectViewPointer() {
    connect(view, &ViewWidget::leftPressed, this,
            [this](QPoint at) { dragging_ = PressOnPoint(*this, at.x()); });
    connect(view, &ViewWidget::pointerMoved, this, [this](QPoint at, bool leftDown) {
        if (dragging_ && leftDown)
            DragPoint(*this, at.x());
        else if (!leftDown)
            view->setCursor(PointRowAt(*this, at.x()) >= 0 ? Qt::SplitHCursor : Qt::ArrowCursor);
    });
    connect(view, &ViewWidget::leftReleased, this, [this](QPoint at) {
        if (std::exchange(dragging_, false))
            DropPoint(*this, at.x());
        else
            ClickView(*this, at.x(), at.y() + kControlBandHeight);
    });
}
