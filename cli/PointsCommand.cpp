// points: the points and labels a split would use, printed and nothing written: as a list, a
// label file, a cue sheet, breakpoints or one JSON object.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/PointSources.h"
#include "cli/PointTexts.h"
#include "cli/Summary.h"

namespace {

using Json = nlohmann::ordered_json;

// The points a split of a file of `frames` frames cuts at, and a label of its first part.
std::vector<CutPoint> ShownPoints(const std::vector<CutPoint>& points, uint64_t frames) {
    std::vector<CutPoint> shown;
    for (const CutPoint& point : points)
        if (point.frame < frames && (point.frame > 0 || !point.label.empty()))
            shown.push_back(point);
    return shown;
}

// {"source", "rate", "frames", "points": [{"frame", "seconds", "label"}]}, and "firstLabel" when
// the first part has a label (it starts at frame 0, which is no point).
Json PointsJson(const std::string& path, uint32_t rate, uint64_t frames,
                const std::vector<CutPoint>& points) {
    Json list = Json::array();
    for (const CutPoint& point : points)
        if (point.frame > 0)
            list.push_back({{"frame", point.frame},
                            {"seconds", double(point.frame) / rate},
                            {"label", point.label.empty() ? Json(nullptr) : Json(point.label)}});
    Json json = {{"source", path}, {"rate", rate}, {"frames", frames}, {"points", list}};
    if (!points.empty() && points.front().frame == 0) json["firstLabel"] = points.front().label;
    return json;
}

void WarnRounded(const std::vector<RoundedPoint>& rounded, uint32_t rate) {
    for (const RoundedPoint& point : rounded) {
        const std::string where = "point at frame " + GroupedNumber(point.frame) + " (" +
                                  FrameTime(point.frame, rate) + ") is not on a 75th of a second";
        Fail(0, where + (point.leftOut ? "; it rounds to the point before it, " + point.writtenAs +
                                             ", and is left out"
                                       : "; written as " + point.writtenAs));
    }
}

}  // namespace

int RunPoints(const PointsOptions& o) {
    PointRequest request;
    if (const int code = ReadPointRequest(o.points, &request)) return code;
    if (request.Empty()) return Fail(kExitUsage, std::string("points needs ") + kPointSources);
    const std::string formatName = o.format.empty() ? "text" : o.format;
    const std::optional<PointFormat> format = PointFormatNamed(formatName);
    if (formatName != "json" && (!format || *format == PointFormat::Auto))
        return Fail(kExitUsage, "--format " + o.format + ": one of text, json, cue, labels or cdtext");
    WaveInfo info;
    if (const int code = ReadSoundInput(o.file, &info)) return code;
    std::vector<CutPoint> points;
    if (const int code = FindPoints(request, o.file, info, false, &points)) return code;
    const uint32_t rate = info.format.nSamplesPerSec;
    const std::vector<CutPoint> shown = ShownPoints(points, FrameCount(info));
    if (formatName == "json") {
        const Json json = PointsJson(o.file, rate, FrameCount(info), shown);
        std::printf("%s\n", json.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
        return kExitOk;
    }
    std::vector<RoundedPoint> rounded;
    const std::string name = std::filesystem::path(o.file).filename().string();
    std::fputs(WritePoints(*format, shown, rate, name, &rounded).c_str(), stdout);
    std::fflush(stdout);
    WarnRounded(rounded, rate);
    return kExitOk;
}
