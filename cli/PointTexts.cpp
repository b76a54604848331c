#include "cli/PointTexts.h"

#include "cli/Printable.h"
#include "cli/Summary.h"

namespace {

const char* FormatWords(PointFormat format) {
    switch (format) {
        case PointFormat::Cue: return "a cue sheet line";
        case PointFormat::Labels: return "a label line (start<TAB>end<TAB>text)";
        case PointFormat::CdText: return "a breakpoint (M:SS.FF)";
        default: return "a point";
    }
}

}  // namespace

std::string GroupedNumber(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return grouped;
}

std::string PointWords(const CutPoint& point, uint32_t rate) {
    const bool asFrame = !point.spelled.empty() && point.spelled.back() == 'f';
    return "point " + Printable(point.spelled) + " (frame " + GroupedNumber(point.frame) +
           (asFrame ? ", " + FrameTime(point.frame, rate) : "") + ")";
}

std::string PastEndText(const CutPoint& point, uint64_t frames, uint32_t rate) {
    return PointWords(point, rate) + " is past the end, " + FrameTime(frames, rate);
}

std::string PointFileFaultText(const PointFileRead& read, PointFormat format) {
    const std::string line = "line " + std::to_string(read.line) + ": ";
    const std::string text = Printable(read.text);
    switch (read.fault) {
        case PointFileFault::None: return "read";
        case PointFileFault::BadLine: return line + "not " + FormatWords(format) + ": " + text;
        case PointFileFault::BadTime: return line + text + " is not a time this file can hold";
        case PointFileFault::SeveralFiles:
            return "the cue sheet names more than one file (" + text +
                   "); split each with a sheet of its own";
        case PointFileFault::NoIndex: return line + "track " + text + " has no INDEX 01";
        case PointFileFault::OutOfOrder:
            return line + "the track at " + text + " does not start after the track before it";
        case PointFileFault::Overlap: return line + "its region overlaps another: " + text;
    }
    return "cannot read it";
}
