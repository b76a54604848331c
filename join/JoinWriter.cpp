#include "join/JoinWriter.h"

#include <algorithm>
#include <cstring>

#include "platform/PathText.h"
#include "platform/TempOutput.h"
#include "wave/InPlaceChange.h"
#include "wave/SpanCopy.h"
#include "wave/WriterInput.h"

namespace {

// The two inputs, open, and where the joined file's pieces lie: the first file's header and
// samples, the second's samples, a pad byte when the sum is odd, the first's trailing bytes.
struct JoinPlan {
    const char *firstPath, *secondPath;
    File firstFile, secondFile;
    WaveFacts first, second;
    OutputLayout layout;
    bool sameInput = false;  // both inputs are one file (a fresh join only)
    const File& Second() const { return sameInput ? firstFile : secondFile; }
    uint64_t SamplesEnd1() const { return first.SamplesEnd(); }
};

// Opens both inputs; refuses formats that differ in any of their 16 bytes and a joined file too
// big for the 32-bit size fields. In place, the second file must be another file than the first.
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
    plan->layout = LayoutFor(plan->first, uint64_t{plan->first.dataSize} + plan->second.dataSize);
    if (plan->layout.Total() > UINT32_MAX) return Outcome(WriteResult::TooLarge, firstPath);
    return Outcome(WriteResult::Written);
}

WriteOutcome CopySecondSamples(const JoinPlan& plan, File& out, const char* outPath,
                               const WriteProgress& progress) {
    const uint64_t at = plan.SamplesEnd1();
    const auto afterPiece = [&](uint32_t p) { progress.At(at + p); };
    if (!CopySpanInPieces(plan.Second(), plan.second.dataOffset, plan.second.dataSize, out, at,
                          afterPiece))
        return CopyFailure(plan.secondPath, outPath);
    progress.At(at + plan.second.dataSize);
    return Outcome(WriteResult::Written);
}

// Normal mode: a new file under a temporary name, put in place by a rename when complete.
WriteOutcome JoinFresh(const char* outputPath, const JoinPlan& plan,
                       const WriteProgress& progress) {
    const WaveFacts& first = plan.first;
    TempOutput out;
    if (!out.Create(outputPath)) return OutputFailure(outputPath);
    File& file = out.Handle();
    file.ReserveSpace(0, plan.layout.Total());
    if (!CopyRange(plan.firstFile, 0, file, 0, first.dataOffset))
        return CopyFailure(plan.firstPath, outputPath);
    progress.At(first.dataOffset);
    const auto afterPiece = [&](uint32_t p) { progress.At(uint64_t{first.dataOffset} + p); };
    if (!CopySpanInPieces(plan.firstFile, first.dataOffset, first.dataSize, file, first.dataOffset,
                          afterPiece) ||
        !CopyRange(plan.firstFile, first.trailingFrom, file, plan.layout.TrailingAt(),
                   plan.layout.trailingBytes))
        return CopyFailure(plan.firstPath, outputPath);
    progress.At(plan.SamplesEnd1());
    const WriteOutcome copied = CopySecondSamples(plan, file, outputPath, progress);
    if (!copied.Ok()) return copied;
    progress.Done();
    if (!WritePadAndSizes(file, plan.layout) || !out.Commit()) return OutputFailure(outputPath);
    return Outcome(WriteResult::Written);
}

// The journal record of extending the first file. While the trailing bytes move onto a place
// that overlaps their own, a whole copy of them lies past the new end.
InPlaceRecord PlanExtension(const JoinPlan& plan) {
    InPlaceRecord r;
    FileStamp stamp;
    plan.firstFile.Stamp(&stamp);
    r.kind = ChangeKind::Extend;
    r.device = stamp.device;
    r.inode = stamp.inode;
    r.oldFileSize = plan.first.fileSize;
    r.newFileSize = plan.layout.Total();
    r.dataOffset = plan.first.dataOffset;
    r.oldDataSize = plan.first.dataSize;
    r.newDataSize = uint32_t(plan.layout.dataBytes);
    r.oldRiffField = plan.first.riffField;
    r.trailingFrom = plan.first.trailingFrom;
    r.trailingTo = plan.layout.TrailingAt();
    r.trailingBytes = plan.layout.trailingBytes;
    const bool overlaps =
        r.trailingTo != r.trailingFrom && r.trailingTo < r.trailingFrom + r.trailingBytes;
    r.savedAt = overlaps ? r.newFileSize : r.trailingTo;
    r.filePath = plan.firstPath;
    r.finalPath = plan.firstPath;
    return r;
}

// The bytes of an extension, after the journal: the saved trailing bytes, the second file's
// samples over the old trailing area, the trailing bytes' final place, the pad byte and sizes,
// each synced before the journal says so.
WriteOutcome WriteExtension(JoinPlan& plan, const InPlaceRecord& r, const std::string& journal,
                            const char* outputPath, const WriteProgress& progress, bool* saved) {
    File& file = plan.firstFile;
    // Blocks for the whole new end are taken now, so that the samples fill one allocation.
    file.ReserveSpace(r.oldFileSize,
                      std::max(r.newFileSize, r.savedAt + r.trailingBytes) - r.oldFileSize);
    if (!SaveTrailingBytes(file, r) || !SetJournalState(journal, JournalState::Saved))
        return OutputFailure(plan.firstPath);
    *saved = true;
    progress.At(plan.SamplesEnd1());
    const WriteOutcome copied = CopySecondSamples(plan, file, outputPath, progress);
    if (!copied.Ok()) return copied;
    if (r.savedAt != r.trailingTo &&
        !CopyRange(file, r.savedAt, file, r.trailingTo, r.trailingBytes))
        return OutputFailure(plan.firstPath);
    if (!WritePadAndSizes(file, plan.layout) || !file.Sync() ||
        !SetJournalState(journal, JournalState::Committed))
        return OutputFailure(plan.firstPath);
    progress.Done();
    return Outcome(WriteResult::Written);
}

// Overwrite mode: the first file grows by the second file's samples and then takes the output's
// name. Until the journal says committed, any failure puts it back as it was; from then on the
// change is finished, now or by the recovery at the next open.
WriteOutcome JoinInPlace(const char* outputPath, JoinPlan& plan, const WriteProgress& progress) {
    InPlaceRecord r = PlanExtension(plan);
    const bool rename = outputPath && !SamePath(outputPath, plan.firstPath);
    if (rename) {
        if (SameFile(outputPath, plan.secondPath))
            return Outcome(WriteResult::OutputIsInput, outputPath);
        if (IsFolder(outputPath)) return Outcome(WriteResult::BadRequest, outputPath);
        if (!LinkUnderTemporaryName(plan.firstPath, outputPath, &r.linkPath))
            return OutputFailure(outputPath);
        r.finalPath = outputPath;
    }
    const std::string journal = JournalPathOf(plan.firstPath);
    if (!WriteJournal(journal, r, JournalState::Prepared)) {
        const WriteOutcome failed = OutputFailure(plan.firstPath);
        DropNames(r, journal);
        return failed;
    }
    bool saved = false;
    const WriteOutcome written = WriteExtension(plan, r, journal, outputPath, progress, &saved);
    if (!written.Ok()) {
        // An undo that fails keeps the journal, so that the next open undoes it again.
        if (UndoExtension(plan.firstFile, r, saved)) DropNames(r, journal);
        return written;
    }
    if (!FinishExtension(plan.firstFile, r)) return OutputFailure(plan.firstPath);
    if (!FinishNames(r, journal)) return OutputFailure(r.finalPath.c_str());
    return Outcome(WriteResult::Written);
}

// A fresh output must not be one of the inputs (it would be replaced while read), nor a folder,
// and its folder must exist.
WriteOutcome CheckFreshOutput(const char* outputPath, const JoinPlan& plan) {
    if (!outputPath) return Outcome(WriteResult::BadRequest);
    if (SameFile(outputPath, plan.firstPath) || SameFile(outputPath, plan.secondPath))
        return Outcome(WriteResult::OutputIsInput, outputPath);
    if (IsFolder(outputPath)) return Outcome(WriteResult::BadRequest, outputPath);
    if (!IsFolder(FolderToOpen(outputPath).c_str()))
        return Outcome(WriteResult::FolderMissing, outputPath);
    return Outcome(WriteResult::Written);
}

}  // namespace

WriteOutcome JoinWaveChecked(ProgressTarget* progressWindow, const char* output, const char* first,
                             const char* second, bool overwrite, const FileStamp* expectedFirst) {
    JoinPlan plan;
    WriteOutcome outcome = OpenInputs(first, second, overwrite, expectedFirst, &plan);
    if (!outcome.Ok()) return outcome;
    if (!overwrite) {
        outcome = CheckFreshOutput(output, plan);
        if (!outcome.Ok()) return outcome;
    }
    const WriteProgress progress(progressWindow, output, plan.layout.Total());
    progress.At(0);
    return overwrite ? JoinInPlace(output, plan, progress) : JoinFresh(output, plan, progress);
}

int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite) {
    return JoinWaveChecked(progressWindow, outputPath, firstPath, secondPath, overwrite != 0,
                           nullptr)
                   .Ok()
               ? 1
               : 0;
}
