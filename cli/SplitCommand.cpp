// split: check the command line, read the source, work out the parts and their names, refuse
// what must be refused, then hand the plan to the writer.
#include <filesystem>

#include "cli/Commands.h"
#include "cli/Cues.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/OutputChecks.h"
#include "cli/PartNames.h"
#include "cli/Points.h"
#include "cli/SplitParts.h"
#include "cli/Writes.h"

namespace fs = std::filesystem;

namespace {

// What the command line holds before the file is read; its faults are usage faults.
struct SplitRequest {
    std::vector<PointText> at;
    std::optional<PointText> every;
    std::set<uint64_t> keep;  // empty: every part
};

int ReadRequest(const SplitOptions& o, SplitRequest* request) {
    const int modes = int(!o.at.empty()) + int(!o.every.empty()) + int(o.cues);
    if (modes != 1) return Fail(kExitUsage, "split needs one of --at, --every or --cues");
    for (const std::string& list : o.at) {
        const std::optional<std::vector<PointText>> points = ParsePointList(list);
        if (!points) return Fail(kExitUsage, "--at " + list + ": not a list of points");
        request->at.insert(request->at.end(), points->begin(), points->end());
    }
    if (!o.every.empty() && !(request->every = ParsePoint(o.every)))
        return Fail(kExitUsage, "--every " + o.every + ": not a length");
    if (!o.keep.empty()) {
        const std::optional<std::set<uint64_t>> keep = ParseKeep(o.keep);
        if (!keep) return Fail(kExitUsage, "--keep " + o.keep + ": not a list of part numbers");
        request->keep = *keep;
    }
    if (!o.nameTemplate.empty())
        if (const std::optional<std::string> fault = TemplateFault(o.nameTemplate))
            return Fail(kExitUsage, *fault);
    return kExitOk;
}

// The split points, from the request and the file.
int FindPoints(const SplitOptions& o, const SplitRequest& request, const WaveInfo& info,
               const std::optional<CuePoints>& cues, std::vector<uint64_t>* points) {
    const uint64_t frames = FrameCount(info);
    const uint32_t rate = info.format.nSamplesPerSec;
    if (!request.at.empty()) {
        std::string fault;
        const std::optional<std::vector<uint64_t>> found =
            PointFrames(request.at, rate, frames, &fault);
        if (!found) return FailOn(kExitUsage, o.file, fault);
        *points = *found;
    } else if (request.every) {
        const std::optional<uint64_t> length = request.every->Frames(rate);
        if (!length || *length == 0)
            return FailOn(kExitUsage, o.file, "--every " + o.every + " is shorter than a frame");
        *points = EveryPoints(*length, frames);
    } else {
        if (!cues || cues->frames.empty()) return FailOn(kExitFailure, o.file, "has no cue points");
        *points = CueSplitPoints(*cues, frames);
        if (points->empty())
            return FailOn(kExitFailure, o.file, "has no cue point inside its samples");
    }
    return kExitOk;
}

// Marks the parts --keep leaves out, and names the kept ones.
int NameParts(const SplitOptions& o, const SplitRequest& request,
              const std::optional<CuePoints>& cues, SplitPlan* plan) {
    const uint64_t count = plan->parts.size();
    if (!request.keep.empty() && *request.keep.rbegin() > count)
        return FailOn(kExitUsage, o.file,
                      "--keep " + o.keep + ": the split makes " + std::to_string(count) + " parts");
    if (o.inPlace && !request.keep.empty() && !request.keep.count(1))
        return Fail(kExitUsage, "--in-place keeps part 1 in the source; --keep must hold 1");
    const fs::path folder = o.outputFolder.empty() ? fs::path(o.file).parent_path()
                                                   : fs::path(o.outputFolder);
    const std::string stem = fs::path(o.file).stem().string();
    for (uint64_t i = 0; i < count; ++i) {
        PartPlan& part = plan->parts[i];
        part.kept = request.keep.empty() || request.keep.count(i + 1);
        if (i == 0 && o.inPlace) {
            part.path = o.file;
            continue;
        }
        PartNameFields fields;
        fields.stem = stem;
        fields.number = i + 1;
        fields.partCount = count;
        fields.firstFrame = part.firstFrame;
        if (cues && cues->labels.count(part.firstFrame))
            fields.label = cues->labels.at(part.firstFrame);
        part.path = (folder / PartName(o.nameTemplate, fields)).string();
    }
    return kExitOk;
}

int CheckPlan(const SplitOptions& o, const SplitPlan& plan) {
    if (!o.outputFolder.empty() && !fs::is_directory(o.outputFolder))
        return FailOn(kExitFailure, o.outputFolder, "is not a folder");
    std::vector<std::string> outputs;
    for (size_t i = plan.inPlace ? 1 : 0; i < plan.parts.size(); ++i)
        if (plan.parts[i].kept) outputs.push_back(plan.parts[i].path);
    return CheckOutputs(outputs, {o.file}, o.force);
}

}  // namespace

int RunSplit(const SplitOptions& o) {
    SplitRequest request;
    if (const int code = ReadRequest(o, &request)) return code;
    SplitPlan plan;
    plan.source = o.file;
    plan.inPlace = o.inPlace;
    if (const int code = ReadSoundInput(o.file, &plan.info)) return code;
    std::optional<CuePoints> cues;
    if (o.cues || o.nameTemplate.find("{label}") != std::string::npos) {
        cues = ReadCuePoints(o.file.c_str(), plan.info);
        if (!cues) return FailOn(kExitFailure, o.file, "cannot read its cue points");
    }
    std::vector<uint64_t> points;
    if (const int code = FindPoints(o, request, plan.info, cues, &points)) return code;
    plan.parts = PartsAt(points, FrameCount(plan.info));
    if (const int code = NameParts(o, request, cues, &plan)) return code;
    if (const int code = CheckPlan(o, plan)) return code;
    return WriteSplit(plan, o);
}
