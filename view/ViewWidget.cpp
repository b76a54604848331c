#include "view/ViewWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "shell/MainWindow.h"
#include "view/Navigation.h"
#include "view/Surface.h"
#include "view/ViewState.h"

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent) { setObjectName("view"); }

void ViewWidget::PlaceSurface(const Surface* surface, int x, int y) {
    surface_ = surface;
    surfaceX_ = x;
    surfaceY_ = y;
}

void ViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!surface_) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    if (surface_->IsMade())
        painter.drawImage(surfaceX_, surfaceY_, surface_->bitmap);
    if (blankWidth_ > 0)
        painter.fillRect(0, 0, blankWidth_, height(), Qt::white);
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    auto* window = qobject_cast<MainWindow*>(parentWidget());
    if (!window)
        return;
    const QPoint at = event->position().toPoint();
    ClickView(*window, at.x(), at.y() + kControlBandHeight);
}
