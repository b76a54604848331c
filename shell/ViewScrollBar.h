#pragma once
// The view's horizontal scroll bar. A step only moves the thumb, so it repaints only around the
// thumb's two ends. A whole-bar repaint costs more than the view's own: the style draws
// translucent one-pixel lines along the groove and the thumb, the raster engine emits such a
// line as one span a pixel and hands every long run of them to its thread pool, and each step
// then waited for those threads. UI thread only.
#include <QScrollBar>

class ViewScrollBar : public QScrollBar {
public:
    explicit ViewScrollBar(QWidget* parent);

protected:
    void sliderChange(SliderChange change) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QRect ThumbRect() const;

    // The thumb as the last change left it; empty when unknown, e.g. after a resize.
    QRect thumb_;
};
