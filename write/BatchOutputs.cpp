#include "write/BatchOutputs.h"

BatchOutcome FailedBatch(WriteOutcome outcome) { return BatchOutcome{std::move(outcome), {}}; }

WrittenPart WrittenPartOf(const StagedOutput& output, uint64_t firstFrame, uint64_t endFrame,
                          FixupReport patches) {
    return WrittenPart{output.path,      firstFrame,      endFrame,
                       output.container, output.verified, std::move(patches)};
}

WriteOutcome WritePlanned(PlannedOutput planned, const std::vector<PlanInput>& inputs,
                          const BatchOptions& options, StagedOutput* output, FixupReport* report) {
    Md5Digest digest{};
    planned.plan.md5Out = &digest;
    const WriteOutcome outcome = WriteStaged(std::move(planned.plan), inputs, options.verify,
                                             options.progress, output);
    output->plan.md5Out = nullptr;
    if (!outcome.Ok()) return outcome;
    ReportDigest(planned, digest);
    *report = std::move(planned.report);
    return outcome;
}
