#include "points/PointFormats.h"

#include "points/CueSheet.h"
#include "points/LabelFile.h"
#include "points/PointList.h"

namespace {

bool EndsWithCue(std::string_view name) {
    if (name.size() < 4) return false;
    std::string end(name.substr(name.size() - 4));
    for (char& c : end)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return end == ".cue";
}

bool FirstLineIsCue(std::string_view text) {
    for (std::string_view line : TextLines(text))
        if (!Trimmed(line).empty()) return IsCueSheetLine(line);
    return false;
}

}  // namespace

std::optional<PointFormat> PointFormatNamed(std::string_view name) {
    for (PointFormat format : {PointFormat::Auto, PointFormat::Cue, PointFormat::Labels,
                               PointFormat::Text, PointFormat::CdText})
        if (name == PointFormatName(format)) return format;
    return std::nullopt;
}

const char* PointFormatName(PointFormat format) {
    switch (format) {
        case PointFormat::Auto: return "auto";
        case PointFormat::Cue: return "cue";
        case PointFormat::Labels: return "labels";
        case PointFormat::Text: return "text";
        case PointFormat::CdText: return "cdtext";
    }
    return "auto";
}

PointFormat ResolvePointFormat(PointFormat format, std::string_view fileName, std::string_view text) {
    if (format != PointFormat::Auto) return format;
    if (EndsWithCue(fileName) || FirstLineIsCue(text)) return PointFormat::Cue;
    if (IsLabelFile(text)) return PointFormat::Labels;
    return PointFormat::Text;
}

PointFileRead ReadPoints(PointFormat format, std::string_view text, uint32_t rate) {
    switch (format) {
        case PointFormat::Cue: return ReadCueSheet(text, rate);
        case PointFormat::Labels: return ReadLabelFile(text, rate);
        case PointFormat::CdText: return ReadBreakpoints(text, rate);
        default: return ReadPointList(text, rate);
    }
}

std::string WritePoints(PointFormat format, const std::vector<CutPoint>& points, uint32_t rate,
                        std::string_view fileName, std::vector<RoundedPoint>* rounded) {
    switch (format) {
        case PointFormat::Cue: return WriteCueSheet(points, rate, fileName, rounded);
        case PointFormat::Labels: return WriteLabelFile(points, rate);
        case PointFormat::CdText: return WriteBreakpoints(points, rate, rounded);
        default: return WritePointList(points);
    }
}
