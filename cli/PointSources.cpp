#include "cli/PointSources.h"

#include <filesystem>

#include "wave/CuePoints.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/PointTexts.h"
#include "cli/Progress.h"
#include "cli/SplitParts.h"
#include "cli/Summary.h"
#include "points/PointList.h"
#include "points/SilenceScan.h"

namespace {

// The scan's 0…256 as bytes on the bar.
class ScanBar : public ProgressTarget {
public:
    ScanBar(uint64_t bytes, bool quiet) : bar_(bytes, quiet), bytes_(bytes) {}
    void Post(const char*, uint32_t value) override {
        const uint64_t reached = bytes_ / 256 * value;
        if (reached > reached_) bar_.Advance(reached - reached_), reached_ = reached;
    }

private:
    ProgressBar bar_;
    uint64_t bytes_, reached_ = 0;
};

std::string Ends(uint64_t frame, uint64_t frames, uint32_t rate) {
    return (frame == frames ? " is at the end, " : " is past the end, ") + FrameTime(frames, rate);
}

// Typed points: each inside the file and after the one before it, across lists.
int TypedPoints(const PointRequest& request, const std::string& path, uint64_t frames,
                uint32_t rate, std::vector<CutPoint>* points) {
    for (const PointText& typed : request.at) {
        const std::optional<uint64_t> frame = typed.Frames(rate);
        const CutPoint point{frame.value_or(0), "", typed.spelled, 0};
        if (!frame)
            return FailOn(kExitUsage, path, "point " + typed.spelled + " is past the end, " +
                                                FrameTime(frames, rate));
        if (*frame == 0)
            return FailOn(kExitUsage, path, PointWords(point, rate) + " is the start of the file");
        if (*frame >= frames)
            return FailOn(kExitUsage, path, PointWords(point, rate) + Ends(*frame, frames, rate));
        if (!points->empty() && *frame <= points->back().frame)
            return FailOn(kExitUsage, path, PointWords(point, rate) + " does not come after " +
                                                PointWords(points->back(), rate));
        points->push_back(point);
    }
    return kExitOk;
}

int EveryLength(const PointRequest& request, const std::string& path, uint64_t frames,
                uint32_t rate, std::vector<CutPoint>* points) {
    const std::optional<uint64_t> length = request.every->Frames(rate);
    if (!length || *length == 0)
        return FailOn(kExitUsage, path,
                      "--every " + request.every->spelled + " is shorter than a frame");
    for (uint64_t frame : EveryPoints(*length, frames)) points->push_back({frame, "", "", 0});
    return kExitOk;
}

int FilePoints(const PointFileRequest& file, const std::string& path, uint64_t frames,
               uint32_t rate, std::vector<CutPoint>* points) {
    const std::string name = std::filesystem::path(file.name).filename().string();
    const PointFormat format = ResolvePointFormat(file.format, name, file.text);
    if (file.format == PointFormat::Auto && format == PointFormat::Text &&
        LooksLikeBreakpoints(file.text))
        Fail(0, file.name + ": read as times (M:SS.ss); if these are breakpoints in 75ths of a "
                            "second, give --points-format cdtext");
    PointFileRead read = ReadPoints(format, file.text, rate);
    if (!read.Ok()) return FailOn(kExitFailure, file.name, PointFileFaultText(read, format));
    for (const CutPoint& point : read.points)
        if (point.frame > frames)
            return FailOn(kExitFailure, path,
                          file.name + " line " + std::to_string(point.line) + ": " +
                              PastEndText(point, frames, rate));
    *points = std::move(read.points);
    return kExitOk;
}

int CueChunkPoints(const std::string& path, const WaveInfo& info, std::vector<CutPoint>* points) {
    const std::optional<CuePoints> cues = ReadCuePoints(path.c_str(), info);
    if (!cues) return FailOn(kExitFailure, path, "cannot read its cue points");
    if (cues->frames.empty()) return FailOn(kExitFailure, path, "has no cue points");
    const std::vector<uint64_t> frames = CueSplitPoints(*cues, FrameCount(info));
    if (frames.empty()) return FailOn(kExitFailure, path, "has no cue point inside its samples");
    if (cues->labels.count(0)) points->push_back({0, cues->labels.at(0), "", 0});
    for (uint64_t frame : frames) {
        const auto label = cues->labels.find(frame);
        points->push_back({frame, label == cues->labels.end() ? "" : label->second, "", 0});
    }
    return kExitOk;
}

int SilencePoints(const PointRequest& request, const std::string& path, const WaveInfo& info,
                  bool quiet, std::vector<CutPoint>* points) {
    SampleSource source;
    if (!SampleSourceOf(path, info, &source))
        return FailOn(kExitFailure, path, "its samples are in a format the silence scan cannot read");
    const uint32_t rate = source.format.rate;
    const SilenceRule rule{request.decibels,
                           request.minLength.Frames(rate, Rounding::Up).value_or(UINT64_MAX)};
    QuietRunScan scan;
    {
        ScanBar bar(source.frames * source.format.blockAlign, quiet);
        scan = FindQuietRuns(source, 0, source.frames, rule, &bar, nullptr);
    }
    if (scan.end != ScanEnd::Done) return FailOn(kExitFailure, path, "cannot read its samples");
    for (uint64_t frame : GapMiddles(scan.runs, source.frames)) points->push_back({frame, "", "", 0});
    return kExitOk;
}

}  // namespace

int FindPoints(const PointRequest& request, const std::string& path, const WaveInfo& info,
               bool quiet, std::vector<CutPoint>* points) {
    const uint64_t frames = FrameCount(info);
    const uint32_t rate = info.format.nSamplesPerSec;
    std::vector<std::vector<CutPoint>> sources(5);
    int code = kExitOk;
    if (request.file) code = FilePoints(*request.file, path, frames, rate, &sources[0]);
    if (!code && request.cues) code = CueChunkPoints(path, info, &sources[1]);
    if (!code) code = TypedPoints(request, path, frames, rate, &sources[2]);
    if (!code && request.every) code = EveryLength(request, path, frames, rate, &sources[3]);
    if (!code && request.silence) code = SilencePoints(request, path, info, quiet, &sources[4]);
    if (code) return code;
    *points = MergePoints(sources);
    return kExitOk;
}

int LeaveOutQuietParts(const std::string& path, const WaveInfo& info, double decibels,
                       size_t firstPart, std::vector<PartPlan>* parts) {
    SampleSource source;
    if (!SampleSourceOf(path, info, &source))
        return FailOn(kExitFailure, path, "its samples are in a format the silence scan cannot read");
    for (size_t i = firstPart; i < parts->size(); ++i) {
        PartPlan& part = (*parts)[i];
        if (!part.kept) continue;
        const SilenceRule rule{decibels, part.endFrame - part.firstFrame};
        const QuietRunScan scan =
            FindQuietRuns(source, part.firstFrame, part.endFrame, rule, nullptr, nullptr);
        if (scan.end != ScanEnd::Done) return FailOn(kExitFailure, path, "cannot read its samples");
        part.quiet = !scan.runs.empty();
        part.kept = !part.quiet;
    }
    return kExitOk;
}
