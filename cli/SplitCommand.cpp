// split: check the command line, then for each source: read it, work out the parts and their
// names, refuse what must be refused, then hand the plan to the writer (or show it). Each source
// is all or nothing on its own; one that fails does not stop the others.
#include <filesystem>

#include "cli/Commands.h"
#include "wave/CuePoints.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/OutputChecks.h"
#include "points/PartNames.h"
#include "cli/PointSources.h"
#include "cli/SplitParts.h"
#include "cli/Writes.h"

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

// The label of each part: from the points, or else from the file's cue labels, made safe for a
// name, repeats numbered.
std::vector<std::string> PartLabels(const std::vector<PartPlan>& parts,
                                    const std::vector<CutPoint>& points,
                                    const std::optional<CuePoints>& cues) {
    std::vector<std::string> labels;
    for (const PartPlan& part : parts) {
        std::string label = LabelAt(points, part.firstFrame);
        if (label.empty() && cues && cues->labels.count(part.firstFrame))
            label = cues->labels.at(part.firstFrame);
        labels.push_back(SafeLabel(label));
    }
    NumberRepeatedLabels(labels);
    return labels;
}

// Marks the parts --keep leaves out, and names every part.
int NameParts(const SplitOptions& o, const SplitRequest& request, const std::string& source,
              const std::vector<std::string>& labels, SplitPlan* plan) {
    const uint64_t count = plan->parts.size();
    if (!request.keep.empty() && *request.keep.rbegin() > count)
        return FailOn(kExitUsage, source,
                      "--keep " + o.keep + ": the split makes " + std::to_string(count) + " parts");
    const fs::path folder = o.outputFolder.empty() ? fs::path(source).parent_path()
                                                   : fs::path(o.outputFolder);
    for (uint64_t i = 0; i < count; ++i) {
        PartPlan& part = plan->parts[i];
        part.kept = request.keep.empty() || request.keep.count(i + 1);
        if (i == 0 && o.inPlace) {
            part.path = source;
            continue;
        }
        const PartNameFields fields{.stem = fs::path(source).stem().string(),
                                    .number = i + 1,
                                    .partCount = count,
                                    .label = labels[i],
                                    .firstFrame = part.firstFrame,
                                    .rate = plan->info.format.nSamplesPerSec};
        part.path = (folder / PartName(o.nameTemplate, fields)).string();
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
    for (const std::string& output : outputs)
        for (const std::string& before : *earlier)
            if (fs::path(output).lexically_normal() == fs::path(before).lexically_normal() ||
                SameFile(output, before))
                return FailOn(kExitFailure, output,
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
    const uint64_t frames = FrameCount(plan.info);
    plan.parts = PartsAt(CutFrames(points, frames), frames);
    if (const int code = NameParts(o, request, source, PartLabels(plan.parts, points, cues), &plan))
        return code;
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
