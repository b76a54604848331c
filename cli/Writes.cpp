#include "cli/Writes.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <optional>

#include "cli/Errors.h"
#include "cli/FixupText.h"
#include "cli/Formats.h"
#include "cli/Progress.h"
#include "cli/Summary.h"
#include "cli/WriteCauses.h"
#include "write/BatchWrite.h"
#include "write/Repair.h"

namespace {

uint64_t Sum(const std::vector<uint64_t>& values) {
    return std::accumulate(values.begin(), values.end(), uint64_t{0});
}

bool AllVerified(const BatchOutcome& outcome, bool asked) {
    return asked && std::all_of(outcome.parts.begin(), outcome.parts.end(),
                                [](const WrittenPart& part) { return part.verified; });
}

std::vector<PartSummary> Summaries(const BatchOutcome& outcome, bool aligning = false) {
    std::vector<PartSummary> parts;
    for (const WrittenPart& part : outcome.parts) {
        parts.push_back({part.path, part.firstFrame, part.endFrame, FixupLines(part.patches), {}});
        if (aligning) parts.back().aligned = part.aligned;
    }
    return parts;
}

// The kept parts as the writer takes them, and the bytes of each.
std::vector<PartSpec> KeptSpecs(const SplitPlan& plan, std::vector<uint64_t>* bytes) {
    std::vector<PartSpec> specs;
    for (const PartPlan& part : plan.parts) {
        if (!part.kept) continue;
        specs.push_back({part.firstFrame, part.endFrame, part.path});
        bytes->push_back((part.endFrame - part.firstFrame) * plan.info.format.nBlockAlign);
    }
    return specs;
}

// With --drop-silence, the parts it left out (none is a list too); else nothing.
std::optional<std::vector<PartSummary>> LeftOut(const SplitPlan& plan, const SplitOptions& o) {
    if (!o.dropSilence) return std::nullopt;
    std::vector<PartSummary> parts;
    for (const PartPlan& part : plan.parts)
        if (part.quiet) parts.push_back({part.path, part.firstFrame, part.endFrame, {}, {}});
    return parts;
}

// With several sources, a line for each after its parts' lines: which file they came from.
void PrintSourceLine(const SplitOptions& o, const SplitPlan& plan, size_t parts, bool written) {
    if (o.files.size() < 2 || o.json || o.quiet) return;
    std::printf("%s: %zu parts %s\n", plan.source.c_str(), parts,
                written ? "written" : "would be written");
    std::fflush(stdout);
}

BatchOptions SplitBatchOptions(const SplitOptions& o, ProgressTarget* progress) {
    return BatchOptions{.inPlace = o.inPlace,
                        .verify = !o.noVerify,
                        .align = o.align,
                        .replaceExisting = o.force,
                        .fixMetadata = !o.verbatim,
                        .progress = progress};
}

}  // namespace

int WriteSplit(const SplitPlan& plan, const SplitOptions& o) {
    std::vector<uint64_t> bytes;
    const std::vector<PartSpec> specs = KeptSpecs(plan, &bytes);
    if (specs.empty()) return FailOn(kExitFailure, plan.source, "every part is wholly quiet; nothing was written");
    BatchOutcome written;
    {
        ProgressBar bar(Sum(bytes), o.quiet);
        OutputsProgress progress(bar, bytes);
        written = SplitIntoParts(plan.source.c_str(), specs, SplitBatchOptions(o, &progress));
    }
    if (!written.outcome.Ok()) return FailOnWrite(written.outcome, plan.source);
    PrintSummary(plan.source, Summaries(written, o.align), plan.info.format.nSamplesPerSec,
                 AllVerified(written, !o.noVerify), o.json, o.quiet, LeftOut(plan, o));
    PrintSourceLine(o, plan, written.parts.size(), true);
    return kExitOk;
}

int DryRunSplit(const SplitPlan& plan, const SplitOptions& o) {
    std::vector<uint64_t> bytes;
    const std::vector<PartSpec> specs = KeptSpecs(plan, &bytes);
    if (specs.empty()) return FailOn(kExitFailure, plan.source, "every part is wholly quiet; nothing was written");
    const BatchOutcome preview =
        PreviewSplit(plan.source.c_str(), specs, SplitBatchOptions(o, nullptr));
    if (!preview.outcome.Ok()) return FailOnWrite(preview.outcome, plan.source);
    PrintSummary(plan.source, Summaries(preview, o.align), plan.info.format.nSamplesPerSec, false,
                 o.json, o.quiet, LeftOut(plan, o));
    PrintSourceLine(o, plan, preview.parts.size(), false);
    return kExitOk;
}

int WriteJoin(const JoinPlan& plan, const JoinOptions& o) {
    std::vector<std::string> inputs;
    uint64_t bytes = 0;
    for (const JoinInput& input : plan.inputs) {
        inputs.push_back(input.path);
        bytes += (input.endFrame - input.firstFrame) * input.info.format.nBlockAlign;
    }
    BatchOutcome written;
    {
        ProgressBar bar(bytes, o.quiet);
        OutputsProgress progress(bar, {bytes});
        const BatchOptions options{.inPlace = plan.inPlace,
                                   .verify = !o.noVerify,
                                   .replaceExisting = o.force,
                                   .fixMetadata = !o.verbatim,
                                   .progress = &progress};
        written = JoinFiles(plan.output.c_str(), inputs, options);
    }
    if (!written.outcome.Ok())
        return FailOnWrite(written.outcome, plan.output,
                           plan.inPlace ? "the first file is as it was" : "nothing was written");
    PrintSummary(inputs, Summaries(written), plan.inputs.front().info.format.nSamplesPerSec,
                 AllVerified(written, !o.noVerify), o.json, o.quiet);
    return kExitOk;
}

int WriteRepair(const RepairPlan& plan, const RepairOptions&) {
    const WriteOutcome outcome = plan.inPlace
                                     ? RepairInPlace(plan.source.c_str())
                                     : RepairToCopy(plan.source.c_str(), plan.output.c_str());
    if (!outcome.Ok())
        return FailOnWrite(outcome, plan.output,
                           plan.inPlace ? "the file reads as before, or mends by the same repair"
                                        : "nothing was written");
    if (plan.info.damage == DataDamage::None) {
        std::printf("%s: %llu frames, %s; nothing needed mending, copied as it is\n",
                    plan.output.c_str(), (unsigned long long)FrameCount(plan.info),
                    ContainerName(plan.info.container));
        return kExitOk;
    }
    const RepairLayout layout = PlanRepair(plan.info);
    std::printf("%s: %llu frames, %s\n", plan.output.c_str(), (unsigned long long)layout.frames,
                ContainerName(layout.container));
    return kExitOk;
}
