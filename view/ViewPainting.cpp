#include "view/ViewPainting.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "view/MarkerPainting.h"
#include "view/PaintParts.h"
#include "view/TimeText.h"
#include "view/TimeTicks.h"
#include "view/ViewWidget.h"
#include "wave/ChannelNames.h"

namespace {

struct ViewPens {
    QPen waveformPen;
    QPen startPen;
    QPen dividePen;
    QPen markPen;
    QBrush whiteBrush;
};

ViewPens pens;

// Cosmetic one-pixel pens with flat caps: a line then leaves out its end point, so the rows a
// line covers are exactly those from its first point up to, not including, its last.
QPen ViewPen(QColor colour, Qt::PenStyle style) {
    QPen pen(colour, 0, style, Qt::FlatCap);
    pen.setCosmetic(true);
    return pen;
}

void MakePens() {
    pens.waveformPen = ViewPen(QColor(0, 0, 0x88), Qt::SolidLine);
    pens.startPen = ViewPen(QColor(0, 0, 0x40), Qt::DotLine);
    pens.dividePen = ViewPen(Qt::black, Qt::SolidLine);
    pens.markPen = ViewPen(QColor(255, 0, 0), Qt::SolidLine);
    pens.whiteBrush = QBrush(Qt::white);
}

int MakeStoreAndSurface(PeakStore& peaks, Surface& surface, int width, int height) {
    if (!CreatePeakStore(peaks, width))
        return 0;
    return surface.Create(width, height, 16);
}

void ReleaseStoreAndSurface(PeakStore& peaks, Surface& surface) {
    surface.Destroy();
    FreePeakStore(peaks);
}

// Row of a 16-bit value in the band centred on `mid`: the product first, truncated toward 0.
int Row(int16_t value, int mid, int half) { return mid + value * half / 32767; }

// The extreme of larger magnitude; on a tie the maximum.
int16_t Extreme(int16_t min, int16_t max) { return -int32_t(min) > max ? min : max; }

// Where each channel's lane lies. Mono and stereo keep two bands centred on the quarter
// lines, mono's lower band flat; more channels share the height equally, one band each, with
// their full scale inside the band's own rows.
struct Lanes {
    int bands;     // bands drawn
    int channels;  // bands that show a channel; the others show 0
    int half;      // rows from a band's centre to its full scale
    int first;     // centre row of band 0
    int pitch;     // rows from one band's centre to the next

    Lanes(int channels, int height) : channels(channels) {
        if (channels <= 2) {
            bands = 2;
            half = first = height / 4;
            pitch = 2 * half;
        } else {
            bands = channels;
            pitch = height / channels;
            half = (pitch - 1) / 2;
            first = half;
        }
    }
    int Mid(int band) const { return first + band * pitch; }
    int16_t Min(const PeakStore& p, int band, int32_t i) const {
        return band < channels ? p.Min(band)[i] : int16_t{0};
    }
    int16_t Max(const PeakStore& p, int band, int32_t i) const {
        return band < channels ? p.Max(band)[i] : int16_t{0};
    }
};

QString TimeLabel(uint64_t frame, uint32_t rate) {
    char text[32];
    FormatTimeText(text, sizeof text, uint32_t(frame), rate);
    return QString::fromLatin1(text);
}

void DrawLabel(QPainter& painter, int x, uint32_t frame, uint32_t rate) {
    DrawText(painter, x, 0, TimeLabel(frame, rate), Qt::black);
}

// The dotted view-start line: one row drawn, two left out, as the dotted pen draws it.
void DottedRun(const Surface& surface, int x, int end, uint16_t pixel) {
    if (x < 0 || x >= surface.width)
        return;
    for (int y = 0; y < std::min(end, surface.height); y += 3)
        surface.rows[y][x] = pixel;
}

// Each column shows every row from its minimum to its maximum.
void DrawBars(const Surface& surface, const PeakStore& p, const Lanes& lanes) {
    const uint16_t pixel = Pixel16(pens.waveformPen.color());
    const int16_t* ends = p.Max(0);
    for (int32_t i = 0; i < p.peakWidth && ends[i] != kPeakEndMarker; ++i)
        for (int b = 0; b < lanes.bands; ++b) {
            const int mid = lanes.Mid(b);
            VerticalRun(surface, i, Row(lanes.Min(p, b, i), mid, lanes.half),
                        Row(lanes.Max(p, b, i), mid, lanes.half) + 1, pixel);
        }
}

// Joins each column's extreme of larger magnitude to the previous column's, lane by lane.
void DrawLines(QPainter& painter, const PeakStore& p, const Lanes& lanes) {
    if (p.peakWidth <= 0)
        return;
    auto rowAt = [&](int b, int32_t i) {
        return Row(Extreme(lanes.Min(p, b, i), lanes.Max(p, b, i)), lanes.Mid(b), lanes.half);
    };
    const int16_t* ends = p.Max(0);
    for (int b = 0; b < lanes.bands; ++b) {
        int previous = rowAt(b, 0);
        for (int32_t i = 0; i < p.peakWidth && ends[i] != kPeakEndMarker; ++i) {
            const int y = rowAt(b, i);
            painter.drawLine(i - 1, previous, i, y);
            previous = y;
        }
    }
}

const QColor kTickColour(0x40, 0x40, 0x40);
constexpr int kTickHeight = 5;
constexpr int kTickLabelGap = 12;  // pixels between one label's end and the next tick

// Where a time label right of column x lies: at the top, as the start's and the divide's.
QRect LabelBox(const QFontMetrics& metrics, int x, const QString& text) {
    return QRect(x, 0, metrics.horizontalAdvance(text), metrics.height());
}

// Labelled ticks along the top at a step of time that leaves room for every label, over the
// region's frames in view. A tick whose label would cover the start's or the divide point's
// (`kept`) is left out.
void DrawTimeTicks(QPainter& painter, const Surface& surface, const ViewRecords& s,
                   const PaintGeometry& f, const std::vector<QRect>& kept) {
    const QFontMetrics metrics = painter.fontMetrics();
    const int labelWidth = metrics.horizontalAdvance(QStringLiteral("00:00.000"));
    const uint32_t step = TickStepMilliseconds(f.zoom, labelWidth + kTickLabelGap);
    const uint64_t regionStart = s.region.regionStart;
    const uint64_t first = regionStart + f.viewStart - f.lead;
    const uint64_t end = regionStart + std::min<uint64_t>(s.region.regionLength + 1,
                                                          f.viewStart + f.visibleAfter + 1);
    const uint16_t pixel = Pixel16(kTickColour);
    for (uint64_t frame : TickFrames(f.rate, step, first, end)) {
        const int x = static_cast<int>(Column(f, uint32_t(frame - regionStart)));
        const QString text = TimeLabel(frame, f.rate);
        const QRect box = LabelBox(metrics, x + 2, text).adjusted(-kTickLabelGap / 2, 0,
                                                                   kTickLabelGap / 2, 0);
        if (std::any_of(kept.begin(), kept.end(), [&](const QRect& k) { return k.intersects(box); }))
            continue;
        VerticalRun(surface, x, 0, kTickHeight, pixel);
        DrawText(painter, x + 2, 0, text, kTickColour);
    }
}

// Each lane's channel name at its top left; the first lane's a line lower, below the time
// labels of the start and the divide point. Left out where the lanes are too low for them.
void DrawChannelNames(QPainter& painter, const Lanes& lanes, const SampleFormat& format) {
    const int line = painter.fontMetrics().height();
    if (lanes.pitch < line || lanes.channels <= 0)
        return;
    const std::vector<std::string> names = ChannelNames(format);
    for (int b = 0; b < lanes.channels && b < int(names.size()); ++b) {
        const int top = lanes.Mid(b) - lanes.half + (b == 0 ? line : 0);
        DrawText(painter, 2, top, QString::fromStdString(names[size_t(b)]), kTickColour);
    }
}

void DrawSurface(const ViewRecords& s, const PaintGeometry& f) {
    Surface& surface = s.surface;
    // Straight through the pixels: QImage::fill took several times as long for 16 bits.
    std::fill_n(reinterpret_cast<uint16_t*>(surface.pixels), surface.SizeInBytes() / 2,
                Pixel16(pens.whiteBrush.color()));
    QImage image = SurfaceImage(surface);
    QPainter painter(&image);
    painter.setBackgroundMode(Qt::OpaqueMode);
    painter.setBackground(Qt::white);
    const int h = surface.height;
    const Lanes lanes(s.document.format.channels, h);
    const uint32_t regionStart = s.region.regionStart;

    // The raster engine draws at once, so runs written through the row table between its
    // calls keep their place in the order of drawing.
    const int x0 = static_cast<int>(uint64_t(f.zoom) * f.lead / f.rate);
    DrawMarkerRegions(painter, s, f, h);
    DottedRun(surface, x0, h, Pixel16(pens.startPen.color()));
    const uint32_t divide = s.view.dividePoint;
    const bool divideShown = IsVisible(f, divide);
    const int divideX = divideShown ? static_cast<int>(Column(f, divide)) : 0;
    const QFontMetrics metrics = painter.fontMetrics();
    std::vector<QRect> labels{LabelBox(metrics, x0 + 1, TimeLabel(regionStart + f.viewStart, f.rate))};
    if (divideShown)
        labels.push_back(LabelBox(metrics, divideX + 1, TimeLabel(regionStart + divide, f.rate)));
    DrawTimeTicks(painter, surface, s, f, labels);
    DrawLabel(painter, x0 + 1, regionStart + f.viewStart, f.rate);

    if (f.rate / f.zoom <= 16) {
        painter.setPen(pens.waveformPen);
        DrawLines(painter, s.peaks, lanes);
    } else {
        DrawBars(surface, s.peaks, lanes);
    }

    DrawMarkLines(painter, s, f);
    if (divideShown) {
        VerticalRun(surface, divideX, 0, h, Pixel16(pens.dividePen.color()));
        DrawLabel(painter, divideX + 1, regionStart + divide, f.rate);
    }
    const uint32_t mark = s.view.playMark;
    if (mark != divide && IsVisible(f, mark)) {
        const int x = static_cast<int>(Column(f, mark));
        VerticalRun(surface, x, 0, h, Pixel16(pens.markPen.color()));
    }
    DrawChannelNames(painter, lanes, s.document.format);
}

}  // namespace

int CreateViewResources(PeakStore& peaks, Surface& surface, int width, int height) {
    MakePens();
    return MakeStoreAndSurface(peaks, surface, width, height);
}

int ResizeView(PeakStore& peaks, Surface& surface, int width, int height) {
    ReleaseStoreAndSurface(peaks, surface);
    return MakeStoreAndSurface(peaks, surface, width, height);
}

void DestroyViewResources(PeakStore& peaks, Surface& surface) {
    ReleaseStoreAndSurface(peaks, surface);
    pens = ViewPens();
}

QImage SurfaceImage(const Surface& surface) {
    if (!surface.IsMade())
        return QImage();
    return QImage(surface.pixels, surface.width, surface.height, surface.bytesPerLine,
                  QImage::Format_RGB16);
}

void PaintView(const ViewRecords& s, ViewWidget* view, Columns columns) {
    if (s.chain.count == 0) {
        if (view) {
            view->ShowMenuColour();
            view->repaint();
        }
        return;
    }
    const Document& doc = s.document;
    const uint32_t leadBlank =
        ExtractPeaks(columns, s.view, doc.format, s.chain, s.peaks, s.peakHistory);

    PaintGeometry f;
    f.rate = doc.format.rate;
    f.zoom = s.view.zoom;
    f.viewStart = s.view.viewStart;
    f.leadIn = LeadIn(f.rate, f.zoom);
    f.lead = std::min(f.viewStart, f.leadIn);
    f.visibleAfter = static_cast<uint32_t>(uint64_t(uint32_t(s.surface.width)) * f.rate / f.zoom);
    if (s.surface.IsMade())
        DrawSurface(s, f);

    if (!view)
        return;
    // The columns before the region's first frame are white; the surface is shown after them.
    const int blank = static_cast<int>(uint64_t(f.zoom) * leadBlank / f.rate);
    view->SetBlankWidth(blank);
    view->PlaceSurface(&s.surface, blank, 0);
    view->repaint();
}
