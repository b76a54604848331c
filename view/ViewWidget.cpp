#include "view/ViewWidget.h"

#include <vector>

#include <QMouseEvent>
#include <QPainter>

#include "view/Surface.h"

ViewWidget::ViewWidget(QWidget* parent) : QWidget(parent) {
    setObjectName("view");
    // paintEvent covers every pixel itself, so the main window need not paint its background
    // under the view first: that doubled the cost of every repaint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // A click here takes the keyboard focus from the button pressed last, so that Space or
    // Enter cannot press that button again unseen.
    setFocusPolicy(Qt::ClickFocus);
    // Moves without a button tell whether the pointer is over a line that can be dragged.
    setMouseTracking(true);
}

void ViewWidget::PlaceSurface(const Surface* surface, int x, int y) {
    surface_ = surface;
    surfaceX_ = x;
    surfaceY_ = y;
    stale_ = true;
}

namespace {

// Every 16-bit colour's 32-bit form, 5-6-5 to 8-8-8 by repeating the top bits as QImage
// converts: one load a pixel instead of the shifts and masks.
const uint32_t* Rgb16To32Table() {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(65536);
        for (uint32_t c = 0; c < 65536; ++c) {
            const uint32_t r = ((c >> 8) & 0xF8) | (c >> 13);
            const uint32_t g = ((c >> 3) & 0xFC) | ((c >> 9) & 0x3);
            const uint32_t b = ((c << 3) & 0xF8) | ((c >> 2) & 0x7);
            t[c] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
        return t;
    }();
    return table.data();
}

}  // namespace

void ViewWidget::Convert() {
    // The backing stores of the window systems we run on are 32-bit RGB: drawing the 16-bit
    // surface straight onto one converts it pixel by pixel through the painter's generic path.
    const QSize size(surface_->width, surface_->height);
    if (shown_.size() != size)
        shown_ = QImage(size, QImage::Format_RGB32);
    const int width = size.width(), height = size.height();
    const uint32_t* const table = Rgb16To32Table();
    uint8_t* const bits = shown_.bits();
    const qsizetype stride = shown_.bytesPerLine();
    for (int y = 0; y < height; ++y) {
        const uint16_t* in = surface_->rows[y];
        auto* out = reinterpret_cast<uint32_t*>(bits + y * stride);
        for (int x = 0; x < width; ++x)
            out[x] = table[in[x]];
    }
    stale_ = false;
}

void ViewWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (!surface_) {
        painter.fillRect(rect(), palette().color(QPalette::Window));
        return;
    }
    QRegion rest(rect());
    if (surface_->IsMade()) {
        if (stale_)
            Convert();
        painter.drawImage(surfaceX_, surfaceY_, shown_);
        rest -= QRect(surfaceX_, surfaceY_, surface_->width, surface_->height);
    }
    if (blankWidth_ > 0) {
        painter.fillRect(0, 0, blankWidth_, height(), Qt::white);
        rest -= QRect(0, 0, blankWidth_, height());
    }
    // What neither covers shows the window's background, as it did beneath the view.
    for (const QRect& r : rest)
        painter.fillRect(r, palette().color(QPalette::Window));
}

void ViewWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        emit leftPressed(event->position().toPoint());
}

void ViewWidget::mouseMoveEvent(QMouseEvent* event) {
    emit pointerMoved(event->position().toPoint(), event->buttons().testFlag(Qt::LeftButton));
}

void ViewWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    emit leftReleased(event->position().toPoint());
}
