#include "write/BatchOutputs.h"

#include "platform/PathText.h"
#include "write/ReservedNames.h"

BatchOutcome FailedBatch(WriteOutcome outcome) { return BatchOutcome{std::move(outcome), {}}; }

WrittenPart WrittenPartOf(const StagedOutput& output, uint64_t firstFrame, uint64_t endFrame,
                    std::vector<std::string> patches) {
    return WrittenPart{output.path,     firstFrame,      endFrame,
                       output.container, output.verified, std::move(patches)};
}

WriteOutcome WriteFixed(FixedPlan fixed, const std::vector<PlanInput>& inputs,
                        const BatchOptions& options, StagedOutput* output, ReportLines* patches) {
    Md5Digest digest{};
    fixed.plan.md5Out = &digest;
    const WriteOutcome outcome =
        WriteStaged(std::move(fixed.plan), inputs, options.verify, options.progress, output);
    output->plan.md5Out = nullptr;
    if (!outcome.Ok()) return outcome;
    ReportDigest(fixed, digest);
    *patches = std::move(fixed.report);
    return outcome;
}

WriteOutcome CheckOutputName(const std::string& path, const std::vector<std::string>& inputs,
                             bool replaceExisting) {
    if (path.empty() || IsFolder(path.c_str()))
        return Outcome(WriteResult::BadRequest, path.c_str());
    if (IsReservedName(NameOf(path))) return Outcome(WriteResult::ReservedName, path.c_str());
    if (!IsFolder(FolderToOpen(path).c_str()))
        return Outcome(WriteResult::FolderMissing, path.c_str());
    for (const std::string& input : inputs) {
        if (SameFile(path.c_str(), input.c_str()))
            return Outcome(WriteResult::OutputIsInput, path.c_str());
    }
    if (!replaceExisting && PathExists(path.c_str()))
        return Outcome(WriteResult::OutputExists, path.c_str());
    return Outcome(WriteResult::Written);
}
