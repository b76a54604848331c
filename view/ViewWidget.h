#pragma once
// The waveform view below the control band: shows the Surface where PaintView put it, and
// signals the left button's presses and releases and the pointer's moves. UI thread only.
#include <QImage>
#include <QWidget>

class Surface;

class ViewWidget : public QWidget {
    Q_OBJECT
public:
    explicit ViewWidget(QWidget* parent);

    // From now on show `surface` with its top-left corner at view (x, y), white from column 0
    // to the blank width. Also tells the widget that the surface's pixels have changed. The
    // surface must outlive the widget's use of it.
    void PlaceSurface(const Surface* surface, int x, int y);
    // Columns 0 .. width - 1 are shown white (the part of the view before the region).
    void SetBlankWidth(int width) { blankWidth_ = width; }
    // No region: the view shows the menu colour only, until the next PlaceSurface.
    void ShowMenuColour() { surface_ = nullptr; }

signals:
    // The left button was pressed, or released, at `at`, in the view's own coordinates.
    void leftPressed(QPoint at);
    void leftReleased(QPoint at);
    // The pointer moved to `at`, with the left button down or not.
    void pointerMoved(QPoint at, bool leftDown);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // The surface in the window's own pixel format, so that showing it is a plain copy;
    // remade only after PlaceSurface, not for every expose.
    void Convert();

    const Surface* surface_ = nullptr;
    QImage shown_;
    bool stale_ = true;
    int surfaceX_ = 0;
    int surfaceY_ = 0;
    int blankWidth_ = 0;
};
