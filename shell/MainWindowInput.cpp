// What the main window takes from the keyboard and the wheel besides its buttons: Enter in the
// two edits, the wheel over the view and its scroll bar.
#include <QLineEdit>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>
#include <cstdlib>

#include "app/Navigation.h"
#include "app/PointEdit.h"
#include "app/ScrollCodes.h"
#include "app/TimeEdit.h"
#include "shell/MainWindow.h"
#include "view/ViewWidget.h"

namespace {

constexpr int kNotch = 120;  // eighths of a degree: one notch of a common wheel

// The turn of a wheel event: its vertical turn, or the horizontal one of a sideways wheel.
int TurnOf(const QWheelEvent& event) {
    const QPoint delta = event.angleDelta();
    return delta.y() != 0 ? delta.y() : delta.x();
}

}  // namespace

void MainWindow::ConnectInput() {
    connect(timeEdit, &QLineEdit::returnPressed, this,
            [this] { EnterTime(*this, timeEdit->text().toUtf8().constData()); });
    connect(pointEdit, &QLineEdit::returnPressed, this,
            [this] { EnterPoint(*this, pointEdit->text().toUtf8().constData()); });
    view->installEventFilter(this);
    viewScrollBar->installEventFilter(this);
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Wheel || (watched != view && watched != viewScrollBar))
        return QWidget::eventFilter(watched, event);
    auto* wheel = static_cast<QWheelEvent*>(event);
    // A fine-grained wheel or a touchpad turns in pieces: whole notches act, the rest waits.
    wheelRest_ += TurnOf(*wheel);
    const int notches = wheelRest_ / kNotch;
    wheelRest_ -= notches * kNotch;
    if (notches != 0) {
        if (watched == view && wheel->modifiers().testFlag(Qt::ControlModifier))
            WheelZoom(notches, int(wheel->position().x()));
        else
            WheelScroll(notches);
    }
    wheel->accept();
    return true;
}

// A notch moves the view by the scroll bar's line step; turning away from the user moves left.
void MainWindow::WheelScroll(int notches) {
    const int code = notches > 0 ? SB_LINELEFT : SB_LINERIGHT;
    for (int i = 0; i < std::abs(notches); ++i)
        ScrollView(*this, code, 0);
}

// A notch away from the user picks the next zoom entry (more pixels a second), towards the user
// the previous one, zooming around the view column under the pointer.
void MainWindow::WheelZoom(int notches, int column) {
    if (zoomBox->count() == 0)
        return;
    const int index = std::clamp(zoomBox->currentIndex() + notches, 0, zoomBox->count() - 1);
    if (index == zoomBox->currentIndex())
        return;
    zoomBox->setCurrentIndex(index);
    ZoomAround(*this, column);
}
