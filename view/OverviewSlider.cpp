#include "view/OverviewSlider.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <QStylePainter>
#include <algorithm>
#include <cmath>


namespace {

// Often enough that the envelope fills in smoothly and the play mark moves with the sound.
constexpr int kPollMilliseconds = 40;
constexpr int kCueTickHeight = 5;

const QColor kStripBackground = Qt::white;
const QColor kEnvelope(0, 0, 0x88);       // the view's waveform colour
const QColor kRegionTint(255, 200, 0, 90);
const QColor kDivideLine = Qt::black;     // as in the view
const QColor kPlayMarkLine(255, 0, 0);    // as in the view
const QColor kCueTick(0, 0x80, 0);
const QColor kPointTick(0xC8, 0x50, 0x00);  // as the view's lines of the list's points

// The strip's column of `frame` when `frames` frames span `width` columns.
int ColumnOf(uint64_t frame, uint64_t frames, int width) {
    if (frames == 0) return 0;
    const uint64_t x = std::min(frame, frames - 1) * uint64_t(width) / frames;
    return int(x);
}

// Each column reaches up and down from the centre as far as its level in decibels says.
void DrawEnvelope(QPainter& p, const Overview& overview, const QRect& strip) {
    const int centre = strip.center().y(), half = strip.height() / 2;
    p.setPen(kEnvelope);
    const std::vector<EnvelopeColumn> columns = overview.Columns(strip.width());
    for (size_t x = 0; x < columns.size(); ++x) {
        const int left = strip.left() + int(x);
        const int reach = int(std::lround(EnvelopeReach(columns[x]) * half));
        // A silent column is a one-pixel line at the centre: quiet parts show as a thin thread.
        p.drawLine(left, centre - reach, left, centre + reach);
    }
}

// The strip's x of a frame of the document.
int XOf(uint64_t frame, const OverviewRecords& s, const QRect& strip) {
    return strip.left() + ColumnOf(frame, s.overview.Frames(), strip.width());
}

// Under the envelope, so that the envelope keeps its colour inside the region.
void DrawRegion(QPainter& p, const OverviewRecords& s, const QRect& strip) {
    if (s.chain.count == 0) return;
    const uint64_t start = s.region.regionStart;
    const int left = XOf(start, s, strip);
    const int right = std::max(left + 1, XOf(start + s.region.regionLength, s, strip));
    p.fillRect(QRect(left, strip.top(), right - left, strip.height()), kRegionTint);
}

void DrawMarks(QPainter& p, const OverviewRecords& s, const QRect& strip) {
    const auto at = [&](uint64_t frame) { return XOf(frame, s, strip); };
    p.setPen(kCueTick);
    for (uint64_t cue : s.overview.CueFrames())
        p.drawLine(at(cue), strip.top(), at(cue), strip.top() + kCueTickHeight - 1);
    p.setPen(kPointTick);
    const int pointTop = strip.bottom() - kCueTickHeight + 1;
    for (const CutPoint& point : s.points.points)
        p.drawLine(at(point.frame), pointTop, at(point.frame), strip.bottom());
    if (s.chain.count == 0) return;
    const uint64_t start = s.region.regionStart;
    const uint64_t divide = start + s.view.dividePoint, mark = start + s.view.playMark;
    p.setPen(kDivideLine);
    p.drawLine(at(divide), strip.top(), at(divide), strip.bottom());
    if (mark != divide) {
        p.setPen(kPlayMarkLine);
        p.drawLine(at(mark), strip.top(), at(mark), strip.bottom());
    }
}

}  // namespace

OverviewSlider::OverviewSlider(OverviewRecords records, QWidget* parent)
    : QSlider(Qt::Horizontal, parent), records_(records) {
    connect(&poll_, &QTimer::timeout, this, &OverviewSlider::RepaintWhenChanged);
    poll_.start(kPollMilliseconds);
}

QRect OverviewSlider::StripRect() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    const QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
    const QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
    const int inset = handle.width() / 2;
    return QRect(groove.left() + inset, 1, std::max(1, groove.width() - 2 * inset), height() - 2);
}

void OverviewSlider::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionSlider option;
    initStyleOption(&option);
    shown_ = Current();
    // initStyleOption leaves the parts to draw to the caller, as QSlider's own paint does.
    option.subControls = QStyle::SC_SliderTickmarks | QStyle::SC_SliderHandle;
    if (records_.overview.SpanCount() == 0) {
        option.subControls |= QStyle::SC_SliderGroove;
        painter.drawComplexControl(QStyle::CC_Slider, option);
        return;
    }
    // The strip takes the groove's place; the ticks and the thumb are drawn over it.
    const QRect strip = StripRect();
    painter.fillRect(strip, kStripBackground);
    DrawRegion(painter, records_, strip);
    DrawEnvelope(painter, records_.overview, strip);
    DrawMarks(painter, records_, strip);
    painter.drawComplexControl(QStyle::CC_Slider, option);
}

OverviewSlider::Shown OverviewSlider::Current() const {
    const OverviewRecords& s = records_;
    const bool loaded = s.chain.count > 0;
    return {.generation = s.overview.Generation(),
            .spansDone = s.overview.SpansDone(),
            .cues = s.overview.CueFrames().size(),
            .pointsGeneration = s.points.generation,
            .regionStart = loaded ? s.region.regionStart : 0,
            .regionLength = loaded ? s.region.regionLength : 0,
            .dividePoint = loaded ? s.view.dividePoint : 0,
            .playMark = loaded ? s.view.playMark : 0};
}

void OverviewSlider::RepaintWhenChanged() {
    if (Current() != shown_) update();
}
