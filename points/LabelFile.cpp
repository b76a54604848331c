#include "points/LabelFile.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "points/PointText.h"

namespace {

struct LabelLine {
    std::string_view start, end, text;
};

// A label line's fields; nothing when it is not one. The text is all after the second tab.
std::optional<LabelLine> SplitLabelLine(std::string_view line) {
    const size_t first = line.find('\t');
    if (first == std::string_view::npos) return std::nullopt;
    const size_t second = line.find('\t', first + 1);
    LabelLine label{line.substr(0, first), line.substr(first + 1, second - first - 1), {}};
    if (second != std::string_view::npos) label.text = line.substr(second + 1);
    if (!IsPlainDecimal(label.start) || !IsPlainDecimal(label.end)) return std::nullopt;
    return label;
}

bool IsSpectralLine(std::string_view line) { return !line.empty() && line.front() == '\\'; }

std::optional<uint64_t> NearestFrame(std::string_view seconds, uint32_t rate) {
    const std::optional<PointText> time = ParsePoint(seconds);
    return time ? time->Frames(rate, Rounding::Nearest) : std::nullopt;
}

struct Region {
    uint64_t start, end;
    size_t line;
};

// Regions that overlap (touching is not overlapping); the later one's line, or 0.
size_t OverlapLine(std::vector<Region> regions) {
    std::sort(regions.begin(), regions.end(),
              [](const Region& a, const Region& b) { return a.start < b.start; });
    for (size_t i = 1; i < regions.size(); ++i)
        if (regions[i].start < regions[i - 1].end) return std::max(regions[i].line, regions[i - 1].line);
    return 0;
}

int DecimalsFor(uint32_t rate) {
    int decimals = 6;
    for (uint64_t scale = 1000000; scale <= rate; scale *= 10) ++decimals;
    return decimals;
}

}  // namespace

bool IsLabelFile(std::string_view text) {
    bool any = false;
    for (std::string_view line : TextLines(text)) {
        if (Trimmed(line).empty() || IsSpectralLine(line)) continue;
        if (!SplitLabelLine(line)) return false;
        any = true;
    }
    return any;
}

PointFileRead ReadLabelFile(std::string_view text, uint32_t rate) {
    PointFileRead read;
    std::vector<Region> regions;
    const std::vector<std::string_view> lines = TextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        if (Trimmed(lines[i]).empty() || IsSpectralLine(lines[i])) continue;
        const std::optional<LabelLine> label = SplitLabelLine(lines[i]);
        if (!label) return Refusal(PointFileFault::BadLine, i + 1, lines[i]);
        const std::optional<uint64_t> start = NearestFrame(label->start, rate);
        const std::optional<uint64_t> end = NearestFrame(label->end, rate);
        if (!start) return Refusal(PointFileFault::BadTime, i + 1, label->start);
        if (!end || *end < *start) return Refusal(PointFileFault::BadTime, i + 1, label->end);
        read.points.push_back({*start, std::string(label->text), std::string(label->start), i + 1});
        if (*end == *start) continue;
        read.points.push_back({*end, "", std::string(label->end), i + 1});
        regions.push_back({*start, *end, i + 1});
    }
    if (const size_t line = OverlapLine(regions))
        return Refusal(PointFileFault::Overlap, line, lines[line - 1]);
    return read;
}

std::string DecimalSeconds(uint64_t frame, uint32_t rate, int decimals) {
    unsigned __int128 scale = 1;
    for (int i = 0; i < decimals; ++i) scale *= 10;
    const unsigned __int128 scaled = ((unsigned __int128)frame * scale * 2 + rate) / (2 * (unsigned __int128)rate);
    std::string fraction = std::to_string(uint64_t(scaled % scale));
    fraction.insert(0, size_t(decimals) - fraction.size(), '0');
    return std::to_string(uint64_t(scaled / scale)) + "." + fraction;
}

std::string WriteLabelFile(const std::vector<CutPoint>& points, uint32_t rate) {
    const int decimals = DecimalsFor(rate);
    std::string text;
    for (const CutPoint& point : points) {
        const std::string time = DecimalSeconds(point.frame, rate, decimals);
        text += time + "\t" + time + "\t" + OneLineLabel(point.label) + "\n";
    }
    return text;
}
