#include "shell/ViewScrollBar.h"

#include <QStyle>
#include <QStyleOptionSlider>
#include <algorithm>

namespace {

// How far the style's outline and rounded corners reach past the thumb's edges.
constexpr int kThumbEdge = 3;

// Where a thumb of one size that moved from `from` to `to` changed the bar: around its two
// ends. The groove and the thumb's middle look the same at any place.
QRegion MovedEdges(const QRect& from, const QRect& to) {
    const auto around = [&](int a, int b) {
        return QRect(QPoint(std::min(a, b) - kThumbEdge, from.top()),
                     QPoint(std::max(a, b) + kThumbEdge, from.bottom()));
    };
    return QRegion(around(from.left(), to.left())) + around(from.right(), to.right());
}

}  // namespace

ViewScrollBar::ViewScrollBar(QWidget* parent) : QScrollBar(Qt::Horizontal, parent) {}

QRect ViewScrollBar::ThumbRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
}

void ViewScrollBar::sliderChange(SliderChange change) {
    const QRect thumb = ThumbRect();
    if (change == SliderValueChange && !thumb_.isEmpty() && thumb.size() == thumb_.size())
        update(MovedEdges(thumb_, thumb));
    else
        QScrollBar::sliderChange(change);
    thumb_ = thumb;
}

void ViewScrollBar::resizeEvent(QResizeEvent* event) {
    thumb_ = QRect();
    QScrollBar::resizeEvent(event);
}

void ViewScrollBar::changeEvent(QEvent* event) {
    thumb_ = QRect();
    QScrollBar::changeEvent(event);
}
