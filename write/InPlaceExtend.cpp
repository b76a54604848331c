#include "write/InPlaceExtend.h"

#include <algorithm>

#include "platform/Interrupts.h"
#include "platform/PathText.h"
#include "write/InPlaceChange.h"
#include "write/JournalBinding.h"
#include "write/JournaledRun.h"

namespace {

// The journal record of the extension. While the trailing bytes move onto a place that overlaps
// their own, a whole copy of them lies past the new end; when new trailing bytes replace them,
// the old ones are kept past both ends for the undo. 0 when the header cannot be read.
int PlanExtension(const Extension& e, InPlaceRecord* record) {
    InPlaceRecord& r = *record;
    const OutputLayout& layout = e.header.layout;
    r.newHeader = e.header.patches;
    if (!ReadPatchedBytes(*e.file, r.newHeader, &r.oldHeader)) return 0;
    r.fileName = NameOf(e.path);
    r.oldFileSize = e.facts.fileSize;
    r.newFileSize = layout.Total();
    r.dataOffset = e.facts.dataOffset;
    r.oldDataSize = e.facts.dataSize;
    r.newDataSize = layout.dataBytes;
    r.trailingFrom = r.oldTrailingFrom = e.facts.trailingFrom;
    r.trailingTo = layout.TrailingAt();
    r.trailingBytes = e.facts.TrailingBytes();
    const bool overlaps =
        r.trailingTo != r.trailingFrom && r.trailingTo < r.trailingFrom + r.trailingBytes;
    if (e.newTrailing)
        r.savedAt = std::max(r.oldFileSize, r.newFileSize);
    else
        r.savedAt = overlaps ? r.newFileSize : r.trailingTo;
    return BindToFile(*e.file, e.newTrailing, &r);
}

WriteOutcome AppendFollowers(const Extension& e, const WriteProgress& progress) {
    const StoppableWork stoppable;
    uint64_t at = e.facts.SamplesEnd();
    progress.At(at);
    for (size_t i = 0; i < e.followers.size(); ++i) {
        const InputFacts& facts = e.followerFacts[i];
        const auto afterPiece = [&](uint64_t p) { progress.At(at + p); };
        if (!CopySpanInPieces(*e.followers[i].file, facts.dataOffset, facts.dataSize, *e.file, at,
                              afterPiece))
            return CopyFailure(e.followers[i].path, e.path);
        at += facts.dataSize;
        progress.At(at);
    }
    return Outcome(WriteResult::Written);
}

// The trailing bytes at their final place: the new ones, or the old ones from their saved copy
// when it lies elsewhere.
int PlaceTrailingBytes(const Extension& e, const InPlaceRecord& r) {
    if (e.newTrailing)
        return e.newTrailing->empty() ||
               e.file->WriteAt(r.trailingTo, e.newTrailing->data(),
                               uint32_t(e.newTrailing->size()));
    return r.savedAt == r.trailingTo ||
           CopyRange(*e.file, r.savedAt, *e.file, r.trailingTo, r.trailingBytes);
}

// The bytes of an extension, after the journal: the saved trailing bytes, the followers' samples
// over the old trailing area, the trailing bytes' final place, the pad byte and sizes, each
// synced before the journal says so. *saved tells the undo whether a whole copy lies at savedAt.
WriteOutcome WriteExtension(const Extension& e, JournaledRun& run, const WriteProgress& progress,
                            bool* saved) {
    File& file = *e.file;
    const InPlaceRecord& r = run.Record();
    // Blocks for the whole new end are taken now, so that the samples fill one allocation.
    file.ReserveSpace(r.oldFileSize,
                      std::max(r.newFileSize, r.savedAt + r.trailingBytes) - r.oldFileSize);
    if (!SaveTrailingBytes(file, r) || !run.SetState(JournalState::Saved))
        return OutputFailure(e.path);
    *saved = true;
    const WriteOutcome copied = AppendFollowers(e, progress);
    if (!copied.Ok()) return copied;
    if (!PlaceTrailingBytes(e, r) || !WritePadAndHeader(file, e.header.layout, e.header.patches) ||
        !file.Sync())
        return OutputFailure(e.path);
    progress.Done();
    return Outcome(WriteResult::Written);
}

// Starts the journal and, when the result takes another name, the second name it goes through.
WriteOutcome StartExtension(const Extension& e, const char* outputPath, JournaledRun& run) {
    if (!PlanExtension(e, &run.Record())) return InputFailure(e.path);
    const bool moves = outputPath && !SamePath(outputPath, e.path);
    if (moves && !run.PlanMove(e.path, outputPath)) return OutputFailure(outputPath);
    const WriteOutcome started = run.Start(JournalState::Prepared);
    if (!started.Ok() || !moves || run.MakeMoveLink(e.path)) return started;
    const WriteOutcome failed = OutputFailure(outputPath);
    return run.Left(failed, run.Drop());
}

}  // namespace

WriteOutcome ExtendInPlace(const Extension& e, const char* outputPath,
                           const WriteProgress& progress) {
    JournaledRun run(JournalPathOf(e.path), ChangeKind::Extend);
    const WriteOutcome started = StartExtension(e, outputPath, run);
    if (!started.Ok()) return started;
    const InPlaceRecord& r = run.Record();
    bool saved = false;
    const auto undo = [&] { return UndoExtension(*e.file, r, saved) == 1; };
    const WriteOutcome written = WriteExtension(e, run, progress, &saved);
    if (!written.Ok()) return run.Left(written, undo() ? run.Drop() : Aftermath::Undoing);
    Aftermath left = Aftermath::Untouched;
    if (!run.Commit(JournalState::Saved, JournalState::Committed, {}, undo, &left))
        return run.Left(OutputFailure(e.path), left);
    if (!FinishExtension(*e.file, r)) return run.Left(OutputFailure(e.path), Aftermath::Finishing);
    return run.PlaceNames();
}
