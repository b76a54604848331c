// The main window's side of the window port: what the handlers ask of the controls, the
// timers and the view.
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStyle>
#include <algorithm>

#include "app/EditPlay.h"
#include "app/FilePlay.h"
#include "shell/MainWindow.h"
#include "view/ViewWidget.h"

namespace {

int IndexOf(TimerId id) { return int(id) - 1; }

// A line edit's room for text: its width less the frame and the margin Qt keeps on each side.
int TextRoom(const QLineEdit& edit) {
    constexpr int kQtTextMargin = 2;
    const int frame = edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &edit);
    const QMargins margins = edit.textMargins();
    return edit.width() - 2 * (frame + kQtTextMargin) - margins.left() - margins.right();
}

// Shows `text` whole: in the window's font where it fits, else in the largest smaller size that
// fits, so that a long time is never shown with its first digits cut off.
void SetFittedText(QLineEdit& edit, const QString& text, const QFont& normal) {
    QFont font = normal;
    constexpr qreal kSmallest = 5;
    while (QFontMetrics(font).horizontalAdvance(text) > TextRoom(edit) && font.pointSizeF() > kSmallest)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    edit.setFont(font);
    edit.setText(text);
}

}  // namespace

void MainWindow::Timer(TimerId id) {
    switch (id) {
    case TimerId::FileRefill: FileRefillTick(*this); break;
    case TimerId::FileDisplay: FileDisplayTick(*this); break;
    case TimerId::EditRefill: EditRefillTick(*this); break;
    case TimerId::EditDisplay: EditDisplayTick(*this); break;
    }
}

void MainWindow::StartTimer(TimerId id, int milliseconds) { timers_[IndexOf(id)].start(milliseconds); }

void MainWindow::KillTimer(TimerId id) { timers_[IndexOf(id)].stop(); }

bool MainWindow::TimerRunning(TimerId id) const { return timers_[IndexOf(id)].isActive(); }

void MainWindow::PressStop() { stopButton->click(); }

int MainWindow::SliderSecond() const { return slider->value(); }

void MainWindow::ShowSliderSecond(int second) {
    const QSignalBlocker quiet(slider);
    slider->setValue(second);
}

void MainWindow::SetSliderMaximum(int seconds) { slider->setMaximum(seconds); }

void MainWindow::SetTimeText(const char* text) {
    SetFittedText(*timeEdit, QString::fromLatin1(text), font());
}

void MainWindow::SetPointText(const char* text) {
    SetFittedText(*pointEdit, QString::fromLatin1(text), font());
}

void MainWindow::ShowScrollPosition() {
    const QSignalBlocker blocker(viewScrollBar);
    viewScrollBar->setRange(session_.scroll.min, BarTop(session_.scroll));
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
    session_.scroll.pos = std::clamp(pos, session_.scroll.min, BarTop(session_.scroll));
    ShowScrollPosition();
}

// Each entry shows its unit; the entry itself, as the handlers know it, is the item's data.
void MainWindow::SetZoomEntries(const std::vector<std::string>& entries, int selected) {
    zoomBox->clear();
    for (const std::string& entry : entries) {
        const QString value = QString::fromStdString(entry);
        zoomBox->addItem(tr("%1 px/秒").arg(value), value);
    }
    if (selected >= 0)
        zoomBox->setCurrentIndex(selected);
}

std::string MainWindow::ZoomText() const { return zoomBox->currentData().toString().toStdString(); }

void MainWindow::ShowFollow(bool on) {
    const QSignalBlocker quiet(followButton);
    followButton->setChecked(on);
}

ViewRecords MainWindow::PaintRecords() {
    Session& s = session_;
    return {s.document, s.chain, s.region, s.view, s.peaks, s.peakHistory, s.surface, s.points};
}

void MainWindow::PaintView(Columns columns) { ::PaintView(PaintRecords(), view, columns); }

void MainWindow::SetTitle(const char* title) { setWindowTitle(QString::fromUtf8(title)); }

void MainWindow::ShowStatus(const char* text) {
    status_ = QString::fromUtf8(text);
    PlaceStatusLine();
}
