// split: check the command line, then for each source: read it, work out the parts and their
// names, refuse what must be refused, then hand the plan to the writer (or show it). Each source
// is all or nothing on its own; one that fails does not stop the others.
#include <filesystem>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/OutputChecks.h"
#include "cli/PointSources.h"
#include "cli/SplitParts.h"
#include "cli/Writes.h"
#include "points/NamedParts.h"
#include "points/PartNames.h"
#include "wave/CuePoints.h"

namespace fs = std::filesystem;

namespace {

// What the command line holds before any file is read; its faults are usage faults.
struct SplitRequest {
    PointRequest points;
    std::set<uint64_t> keep;  // empty: every part
};

int ReadRequest(const SplitOptions& o, SplitRequest* request) {
    if (const int code = ReadPointRequest(o.points, &request->points)) return code;
    if (request->points.Empty())
        return Fail(kExitUsage, std::string("split needs points: ") + kPointSources);
    if (!o.keep.empty()) {
        const std::optional<std::set<uint64_t>> keep = ParseKeep(o.keep);
        if (!keep) return Fail(kExitUsage, "--keep " + o.keep + ": not a list of part numbers");
        request->keep = *keep;
    }
    if (o.inPlace && !request->keep.empty() && !request->keep.count(1))
        return Fail(kExitUsage, "--in-place keeps part 1 in the source; --keep must hold 1");
    if (!o.nameTemplate.empty())
        if (const std::optional<std::string> fault = TemplateFault(o.nameTemplate))
            return Fail(kExitUsage, *fault);
    return kExitOk;
}

// Each part of the split, named in the output folder; --keep marks the parts it leaves out.
int PlanParts(const SplitOptions& o, const SplitRequest& request, const std::string& source,
              const std::vector<NamedPart>& named, SplitPlan* plan) {
    const uint64_t count = named.size();
    if (!request.keep.empty() && *request.keep.rbegin() > count)
        return FailOn(kExitUsage, source,
                      "--keep " + o.keep + ": the split makes " + std::to_string(count) + " parts");
    const fs::path folder = o.outputFolder.empty() ? fs::path(source).parent_path()
                                                   : fs::path(o.outputFolder);
    for (uint64_t i = 0; i < count; ++i) {
        PartPlan& part = plan->parts.emplace_back();
        part.firstFrame = named[i].firstFrame;
        part.endFrame = named[i].endFrame;
        part.kept = request.keep.empty() || request.keep.count(i + 1);
        part.path = i == 0 && o.inPlace ? source : (folder / named[i].name).string();
    }
    return kExitOk;
}

// The outputs of the plan, checked against each other, the sources, the files there and the
// outputs of the sources before it in this run (`earlier`, to which they are added): even with
// --force one source's part must not replace another's.
int CheckPlan(const SplitOptions& o, const SplitPlan& plan, std::vector<std::string>* earlier) {
    std::vector<std::string> outputs;
    for (size_t i = plan.inPlace ? 1 : 0; i < plan.parts.size(); ++i)
        if (plan.parts[i].kept) outputs.push_back(plan.parts[i].path);
    if (const size_t repeat = FirstOfEarlier(outputs, *earlier); repeat < outputs.size())
        return FailOn(kExitFailure, outputs[repeat],
                      "another source of this run has a part of that name; refused");
    if (const int code = CheckOutputs(outputs, o.files, o.force)) return code;
    earlier->insert(earlier->end(), outputs.begin(), outputs.end());
    return kExitOk;
}

int SplitOne(const SplitOptions& o, const SplitRequest& request, const std::string& source,
             std::vector<std::string>* earlierOutputs) {
    SplitPlan plan;
    plan.source = source;
    plan.inPlace = o.inPlace;
    if (const int code = ReadSoundInput(source, &plan.info)) return code;
    std::vector<CutPoint> points;
    if (const int code = FindPoints(request.points, source, plan.info, o.quiet, &points))
        return code;
    std::optional<CuePoints> cues;
    if (o.nameTemplate.find("{label}") != std::string::npos) {
        cues = ReadCuePoints(source.c_str(), plan.info);
        if (!cues) return FailOn(kExitFailure, source, "cannot read its cue points");
    }
    const PartNaming naming{.nameTemplate = o.nameTemplate,
                            .sourcePath = source,
                            .rate = plan.info.format.nSamplesPerSec,
                            .cueLabels = cues ? &cues->labels : nullptr};
    const std::vector<NamedPart> named = NamedParts(points, FrameCount(plan.info), naming);
    if (const int code = PlanParts(o, request, source, named, &plan)) return code;
    if (o.dropSilence)
        if (const int code = LeaveOutQuietParts(source, plan.info, request.points.decibels,
                                                o.inPlace ? 1 : 0, &plan.parts))
            return code;
    if (const int code = CheckPlan(o, plan, earlierOutputs)) return code;
    return o.dryRun ? DryRunSplit(plan, o) : WriteSplit(plan, o);
}

}  // namespace

int RunSplit(const SplitOptions& o) {
    SplitRequest request;
    if (const int code = ReadRequest(o, &request)) return code;
    if (!o.outputFolder.empty() && !fs::is_directory(o.outputFolder))
        return FailOn(kExitFailure, o.outputFolder, "is not a folder");
    int exitCode = kExitOk;
    std::vector<std::string> outputs;
    for (const std::string& source : o.files) {
        const int code = SplitOne(o, request, source, &outputs);
        // With several sources, any failure is a failure of the run (1), whatever its kind.
        if (code) exitCode = o.files.size() == 1 ? code : kExitFailure;
    }
    return exitCode;
}
