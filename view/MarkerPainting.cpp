#include "view/MarkerPainting.h"

#include <QFontMetrics>
#include <algorithm>
#include <string>
#include <vector>

#include "points/TextLines.h"

namespace {

const QColor kMarkerColour(0, 0x80, 0);  // as the overview's cue ticks
const QColor kMarkerRegionColour(0xDC, 0xF0, 0xDC);
const QColor kPointColour(0xC8, 0x50, 0x00);
constexpr int kLongestMarkerLabel = 160;  // pixels; a longer label is shortened

// The region frames the view can show: from lead before viewStart to visibleAfter after it.
struct ShownFrames {
    uint64_t first, end;  // absolute frames, end exclusive
};
ShownFrames ShownFramesOf(const ViewRecords& s, const PaintGeometry& f) {
    const uint64_t start = s.region.regionStart;
    const uint64_t last =
        std::min<uint64_t>(s.region.regionLength, uint64_t(f.viewStart) + f.visibleAfter);
    return {start + f.viewStart - f.lead, start + last + 1};
}

// The first item at or after frame `first` of a list in order of frame.
template <class Item>
auto FirstShown(const std::vector<Item>& items, uint64_t first) {
    return std::lower_bound(items.begin(), items.end(), first,
                            [](const Item& item, uint64_t frame) { return item.frame < frame; });
}

struct MarkLine {
    int x;
    QString label;
    QColor colour;
};

// The lines of the list's points (a dragged one where it would go) and of the file's markers
// that the list has not, in the view, in order of column.
std::vector<MarkLine> MarkLines(const ViewRecords& s, const PaintGeometry& f) {
    const ShownFrames shown = ShownFramesOf(s, f);
    const uint64_t start = s.region.regionStart;
    std::vector<MarkLine> lines;
    const auto add = [&](uint64_t frame, const std::string& label, const QColor& colour) {
        if (frame < shown.first || frame >= shown.end) return;
        lines.push_back({int(Column(f, uint32_t(frame - start))),
                         QString::fromStdString(OneLineLabel(label)), colour});
    };
    const CutList& list = s.points.list;
    for (auto m = FirstShown(s.points.markers, shown.first);
         m != s.points.markers.end() && m->frame < shown.end; ++m)
        if (RowOf(list, m->frame) < 0) add(m->frame, m->label, kMarkerColour);
    const PointDrag& drag = s.points.drag;
    const int dragged = drag.Active() ? RowOf(list, drag.from) : -1;
    for (auto p = FirstShown(list.points, shown.first);
         p != list.points.end() && p->frame < shown.end; ++p)
        if (int(p - list.points.begin()) != dragged) add(p->frame, p->label, kPointColour);
    if (dragged >= 0) add(drag.frame, list.points[size_t(dragged)].label, kPointColour);
    std::sort(lines.begin(), lines.end(),
              [](const MarkLine& a, const MarkLine& b) { return a.x < b.x; });
    return lines;
}

}  // namespace

void DrawMarkerRegions(QPainter& painter, const ViewRecords& s, const PaintGeometry& f,
                       int height) {
    const ShownFrames shown = ShownFramesOf(s, f);
    const uint64_t start = s.region.regionStart;
    for (const FileMarker& marker : s.points.markers) {
        if (marker.length == 0 || marker.frame >= shown.end) continue;
        const uint64_t from = std::max(marker.frame, shown.first);
        const uint64_t to = std::min(marker.frame + marker.length, shown.end - 1);
        if (from >= to) continue;
        const int left = int(Column(f, uint32_t(from - start)));
        const int right = int(Column(f, uint32_t(to - start)));
        painter.fillRect(left, 0, std::max(1, right - left), height, kMarkerRegionColour);
    }
}

void DrawMarkLines(QPainter& painter, const ViewRecords& s, const PaintGeometry& f) {
    const Surface& surface = s.surface;
    const std::vector<MarkLine> lines = MarkLines(s, f);
    const QFontMetrics metrics = painter.fontMetrics();
    const int top = metrics.height();
    int labelsEnd = 0;
    for (const MarkLine& line : lines) {
        VerticalRun(surface, line.x, 0, surface.height, Pixel16(line.colour));
        const QString label = metrics.elidedText(line.label, Qt::ElideRight, kLongestMarkerLabel);
        if (label.isEmpty() || line.x + 2 < labelsEnd) continue;
        DrawText(painter, line.x + 2, top, label, line.colour);
        labelsEnd = line.x + 2 + metrics.horizontalAdvance(label) + 4;
    }
}
