#include "points/PointList.h"

#include <optional>

#include "points/PointText.h"

namespace {

bool IsComment(std::string_view line) { return !line.empty() && line.front() == '#'; }

}  // namespace

PointFileRead ReadPointList(std::string_view text, uint32_t rate) {
    PointFileRead read;
    const std::vector<std::string_view> lines = TextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty() || IsComment(line)) continue;
        const std::string_view word = FirstWord(line);
        const std::optional<PointText> point = ParsePoint(word);
        if (!point) return Refusal(PointFileFault::BadLine, i + 1, line);
        const std::optional<uint64_t> frame = point->Frames(rate, Rounding::Nearest);
        if (!frame) return Refusal(PointFileFault::BadTime, i + 1, word);
        const std::string_view label = AfterFirstWord(line);
        read.points.push_back(
            {*frame, IsComment(label) ? "" : std::string(label), std::string(word), i + 1});
    }
    return read;
}

std::string WritePointList(const std::vector<CutPoint>& points) {
    std::string text;
    for (const CutPoint& point : points) {
        text += std::to_string(point.frame) + "f";
        const std::string label = std::string(Trimmed(OneLineLabel(point.label)));
        // A label that begins with '#' would read back as a comment.
        if (!label.empty()) text += (label.front() == '#' ? "\t_" : "\t") + label;
        text += "\n";
    }
    return text;
}

bool LooksLikeBreakpoints(std::string_view text) {
    bool any = false;
    for (std::string_view line : TextLines(text)) {
        line = Trimmed(line);
        if (line.empty()) continue;
        if (!ParseCdTime(line, ':', '.')) return false;
        any = true;
    }
    return any;
}

PointFileRead ReadBreakpoints(std::string_view text, uint32_t rate) {
    PointFileRead read;
    const std::vector<std::string_view> lines = TextLines(text);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = Trimmed(lines[i]);
        if (line.empty()) continue;
        const std::optional<CdTime> time = ParseCdTime(line, ':', '.');
        if (!time) return Refusal(PointFileFault::BadLine, i + 1, line);
        const std::optional<uint64_t> frame = FrameOfCdTime(*time, rate);
        if (!frame) return Refusal(PointFileFault::BadTime, i + 1, line);
        read.points.push_back({*frame, "", std::string(line), i + 1});
    }
    return read;
}

std::string WriteBreakpoints(const std::vector<CutPoint>& points, uint32_t rate,
                             std::vector<RoundedPoint>* rounded) {
    std::string text, last = BreakpointTime(CdTime{});
    for (const CutPoint& point : points) {
        if (point.frame == 0) continue;
        bool exact = false;
        const std::string time = BreakpointTime(CdTimeOfFrame(point.frame, rate, &exact));
        const bool tie = time == last;
        if (!exact) rounded->push_back({point.frame, time, tie});
        if (tie) continue;
        text += time + "\n";
        last = time;
    }
    return text;
}
