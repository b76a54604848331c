#include "write/PairJoin.h"

#include <cstring>

#include "platform/PathText.h"
#include "write/ReservedNames.h"
#include "write/TempOutput.h"
#include "write/InPlaceExtend.h"
#include "write/JournaledRun.h"
#include "write/OutputHeader.h"
#include "write/SpanCopy.h"
#include "write/WriterInput.h"

namespace {

// The two inputs, open, and where the joined file's pieces lie: the first file's header and
// samples, the second's samples, a pad byte when the sum is odd, the first's trailing bytes.
struct JoinPlan {
    const char *firstPath, *secondPath;
    File firstFile, secondFile;
    InputFacts first, second;
    OutputHeader header;
    OutputLayout layout;
    bool sameInput = false;  // both inputs are one file (a fresh join only)
    const File& Second() const { return sameInput ? firstFile : secondFile; }
    // Where the first file's samples end in the joined file.
    uint64_t SamplesEnd1() const { return layout.dataOffset + first.dataSize; }
    void PlanHeader(bool mayInsert) {
        header = PlanOutputHeader(first, first.dataSize + second.dataSize, mayInsert);
        layout = header.layout;
    }
};

// Opens both inputs; refuses formats that differ in any of their 16 bytes. In place, the second
// file must be another file than the first.
WriteOutcome OpenInputs(const char* firstPath, const char* secondPath, bool overwrite,
                        const FileStamp* expectedFirst, JoinPlan* plan) {
    plan->firstPath = firstPath;
    plan->secondPath = secondPath;
    WriteOutcome outcome =
        OpenWriterInput(firstPath, overwrite, expectedFirst, &plan->firstFile, &plan->first);
    if (!outcome.Ok()) return outcome;
    plan->sameInput = SameFile(firstPath, secondPath);
    if (plan->sameInput && overwrite) return Outcome(WriteResult::OutputIsInput, secondPath);
    if (plan->sameInput) {
        plan->second = plan->first;
    } else {
        outcome = OpenWriterInput(secondPath, false, nullptr, &plan->secondFile, &plan->second);
        if (!outcome.Ok()) return outcome;
    }
    if (std::memcmp(&plan->first.format, &plan->second.format, sizeof(WaveFormat)) != 0)
        return Outcome(WriteResult::FormatsDiffer, secondPath);
    plan->PlanHeader(!overwrite);
    return Outcome(WriteResult::Written);
}

WriteOutcome CopySecondSamples(const JoinPlan& plan, File& out, const char* outPath,
                               const WriteProgress& progress) {
    const uint64_t at = plan.SamplesEnd1();
    const auto afterPiece = [&](uint64_t p) { progress.At(at + p); };
    if (!CopySpanInPieces(plan.Second(), plan.second.dataOffset, plan.second.dataSize, out, at,
                          afterPiece))
        return CopyFailure(plan.secondPath, outPath);
    progress.At(at + plan.second.dataSize);
    return Outcome(WriteResult::Written);
}

// Normal mode: a new file under a temporary name, put in place by a rename when complete. The
// pieces go in file order, so that the holes of sparse inputs stay holes.
WriteOutcome JoinFresh(const char* outputPath, const JoinPlan& plan,
                       const WriteProgress& progress) {
    const InputFacts& first = plan.first;
    const uint64_t dataOffset = plan.layout.dataOffset;
    return WriteFreshOutput(outputPath, [&](File& file) {
        if (!CopyHeaderBytes(plan.firstFile, first, plan.header, file))
            return CopyFailure(plan.firstPath, outputPath);
        progress.At(dataOffset);
        const auto afterPiece = [&](uint64_t p) { progress.At(dataOffset + p); };
        if (!CopySpanInPieces(plan.firstFile, first.dataOffset, first.dataSize, file, dataOffset,
                              afterPiece))
            return CopyFailure(plan.firstPath, outputPath);
        progress.At(plan.SamplesEnd1());
        const WriteOutcome copied = CopySecondSamples(plan, file, outputPath, progress);
        if (!copied.Ok()) return copied;
        if (!CopyRange(plan.firstFile, first.trailingFrom, file, plan.layout.TrailingAt(),
                       plan.layout.trailingBytes))
            return CopyFailure(plan.firstPath, outputPath);
        progress.Done();
        if (!WritePadAndHeader(file, plan.layout, plan.header.patches))
            return OutputFailure(outputPath);
        return Outcome(WriteResult::Written);
    });
}

// Overwrite mode: the first file grows by the second file's samples and then takes the output's
// name.
WriteOutcome JoinInPlace(const char* outputPath, JoinPlan& plan, const WriteProgress& progress) {
    const Extension extension{.file = &plan.firstFile,
                              .path = plan.firstPath,
                              .facts = plan.first,
                              .followers = {PlanInput{&plan.Second(), plan.secondPath}},
                              .followerFacts = {plan.second},
                              .header = plan.header};
    return ExtendInPlace(extension, outputPath, progress);
}

// A fresh output must not be one of the inputs (it would be replaced while read), nor a folder,
// nor take a name the program keeps for itself, and its folder must exist.
WriteOutcome CheckFreshOutput(const char* outputPath, const JoinPlan& plan) {
    if (!outputPath) return Outcome(WriteResult::BadRequest);
    if (SameFile(outputPath, plan.firstPath) || SameFile(outputPath, plan.secondPath))
        return Outcome(WriteResult::OutputIsInput, outputPath);
    if (IsFolder(outputPath)) return Outcome(WriteResult::BadRequest, outputPath);
    if (IsReservedName(NameOf(outputPath))) return Outcome(WriteResult::ReservedName, outputPath);
    if (!IsFolder(FolderToOpen(outputPath).c_str()))
        return Outcome(WriteResult::FolderMissing, outputPath);
    return Outcome(WriteResult::Written);
}

// An in-place join whose result needs a ds64 the first file has no room for: the joined file is
// written fresh beside the first and takes the output's name; the first file's old name goes
// once the joined file is on disk under the new one.
WriteOutcome JoinBeside(const char* outputPath, JoinPlan& plan, const WriteProgress& progress) {
    const char* target = outputPath ? outputPath : plan.firstPath;
    const WriteOutcome written = JoinFresh(target, plan, progress);
    if (!written.Ok() || SamePath(target, plan.firstPath)) return written;
    plan.firstFile.Close();
    if (!DeletePath(plan.firstPath) || !SyncParentFolder(plan.firstPath))
        return InputFailure(plan.firstPath);
    return written;
}

}  // namespace

WriteOutcome JoinPair(ProgressTarget* progressWindow, const char* output, const char* first,
                      const char* second, bool overwrite, const FileStamp* expectedFirst) {
    JoinPlan plan;
    WriteOutcome outcome = OpenInputs(first, second, overwrite, expectedFirst, &plan);
    if (!outcome.Ok()) return outcome;
    if (!overwrite) {
        outcome = CheckFreshOutput(output, plan);
        if (!outcome.Ok()) return outcome;
    } else if (output && !SamePath(output, first)) {
        if (SameFile(output, second)) return Outcome(WriteResult::OutputIsInput, output);
        if (IsFolder(output)) return Outcome(WriteResult::BadRequest, output);
        if (IsReservedName(NameOf(output))) return Outcome(WriteResult::ReservedName, output);
    }
    const bool beside = overwrite && plan.header.patches.empty();
    if (beside) plan.PlanHeader(true);
    const WriteProgress progress(progressWindow, output, plan.layout.Total());
    progress.At(0);
    if (beside) return JoinBeside(output, plan, progress);
    return overwrite ? JoinInPlace(output, plan, progress) : JoinFresh(output, plan, progress);
}
