#include "view/ViewPainting.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

#include "view/TimeText.h"
#include "view/ViewWidget.h"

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

// What one PaintView works with, derived once from the records.
struct PaintGeometry {
    uint32_t rate;
    uint32_t zoom;
    uint32_t viewStart;
    uint32_t leadIn;
    uint32_t lead;
    uint32_t visibleAfter;  // frames right of viewStart that can still be in the view
};

uint32_t Column(const PaintGeometry& f, uint32_t frame) {
    return static_cast<uint32_t>(uint64_t(frame - f.viewStart + f.lead) * f.zoom / f.rate);
}

bool IsVisible(const PaintGeometry& f, uint32_t frame) {
    if (frame < f.viewStart)
        return f.viewStart - frame < f.leadIn;
    return frame - f.viewStart <= f.visibleAfter;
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

void DrawLabel(QPainter& painter, int x, uint32_t frame, uint32_t rate) {
    char text[32];
    FormatTimeText(text, sizeof text, frame, rate);
    painter.setPen(Qt::black);
    // The label's top-left corner is at (x, 0).
    painter.drawText(QPoint(x, painter.fontMetrics().ascent()), QString::fromLatin1(text));
}

// The surface's 5-6-5 pixel of a colour.
uint16_t Pixel16(const QColor& c) {
    return uint16_t(((c.red() >> 3) << 11) | ((c.green() >> 2) << 5) | (c.blue() >> 3));
}

// A vertical line at column x from row `top` up to, not including, row `end`, written straight
// through the row table: the raster engine hands every tall line to its thread pool, which
// costs more than the line. Clipped to the surface.
void VerticalRun(const Surface& surface, int x, int top, int end, uint16_t pixel) {
    if (x < 0 || x >= surface.width)
        return;
    for (int y = std::max(top, 0); y < std::min(end, surface.height); ++y)
        surface.rows[y][x] = pixel;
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
    DottedRun(surface, x0, h, Pixel16(pens.startPen.color()));
    DrawLabel(painter, x0 + 1, regionStart + f.viewStart, f.rate);

    if (f.rate / f.zoom <= 16) {
        painter.setPen(pens.waveformPen);
        DrawLines(painter, s.peaks, lanes);
    } else {
        DrawBars(surface, s.peaks, lanes);
    }

    const uint32_t divide = s.view.dividePoint;
    if (IsVisible(f, divide)) {
        const int x = static_cast<int>(Column(f, divide));
        VerticalRun(surface, x, 0, h, Pixel16(pens.dividePen.color()));
        DrawLabel(painter, x + 1, regionStart + divide, f.rate);
    }
    const uint32_t mark = s.view.playMark;
    if (mark != divide && IsVisible(f, mark)) {
        const int x = static_cast<int>(Column(f, mark));
        VerticalRun(surface, x, 0, h, Pixel16(pens.markPen.color()));
    }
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
