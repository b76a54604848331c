#include "wave/InPlaceExtend.h"

#include <algorithm>

#include "platform/PathText.h"
#include "platform/TempOutput.h"
#include "wave/InPlaceChange.h"

namespace {

// The journal record of the extension. While the trailing bytes move onto a place that overlaps
// their own, a whole copy of them lies past the new end; when new trailing bytes replace them,
// the old ones are kept past both ends for the undo. 0 when the header cannot be read.
int PlanExtension(const Extension& e, InPlaceRecord* record) {
    InPlaceRecord& r = *record;
    const OutputLayout& layout = e.header.layout;
    r.newHeader = e.header.patches;
    if (!ReadPatchedBytes(*e.file, r.newHeader, &r.oldHeader)) return 0;
    FileStamp stamp;
    e.file->Stamp(&stamp);
    r.kind = ChangeKind::Extend;
    r.device = stamp.device;
    r.inode = stamp.inode;
    r.oldFileSize = e.facts.fileSize;
    r.newFileSize = layout.Total();
    r.dataOffset = e.facts.dataOffset;
    r.oldDataSize = e.facts.dataSize;
    r.newDataSize = layout.dataBytes;
    r.trailingFrom = e.facts.trailingFrom;
    r.trailingTo = layout.TrailingAt();
    r.trailingBytes = e.facts.TrailingBytes();
    const bool overlaps =
        r.trailingTo != r.trailingFrom && r.trailingTo < r.trailingFrom + r.trailingBytes;
    if (e.newTrailing)
        r.savedAt = std::max(r.oldFileSize, r.newFileSize);
    else
        r.savedAt = overlaps ? r.newFileSize : r.trailingTo;
    r.filePath = e.path;
    r.finalPath = e.path;
    return 1;
}

WriteOutcome AppendFollowers(const Extension& e, const WriteProgress& progress) {
    uint64_t at = e.facts.SamplesEnd();
    progress.At(at);
    for (size_t i = 0; i < e.followers.size(); ++i) {
        const WaveFacts& facts = e.followerFacts[i];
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
// synced before the journal says so.
WriteOutcome WriteExtension(const Extension& e, const InPlaceRecord& r, const std::string& journal,
                            const WriteProgress& progress, bool* saved) {
    File& file = *e.file;
    // Blocks for the whole new end are taken now, so that the samples fill one allocation.
    file.ReserveSpace(r.oldFileSize,
                      std::max(r.newFileSize, r.savedAt + r.trailingBytes) - r.oldFileSize);
    if (!SaveTrailingBytes(file, r) || !SetJournalState(journal, JournalState::Saved))
        return OutputFailure(e.path);
    *saved = true;
    const WriteOutcome copied = AppendFollowers(e, progress);
    if (!copied.Ok()) return copied;
    if (!PlaceTrailingBytes(e, r) || !WritePadAndHeader(file, e.header.layout, e.header.patches) ||
        !file.Sync() || !SetJournalState(journal, JournalState::Committed))
        return OutputFailure(e.path);
    progress.Done();
    return Outcome(WriteResult::Written);
}

}  // namespace

WriteOutcome ExtendInPlace(const Extension& e, const char* outputPath,
                           const WriteProgress& progress) {
    InPlaceRecord r;
    if (!PlanExtension(e, &r)) return InputFailure(e.path);
    if (outputPath && !SamePath(outputPath, e.path)) {
        if (!LinkUnderTemporaryName(e.path, outputPath, &r.linkPath))
            return OutputFailure(outputPath);
        r.finalPath = outputPath;
    }
    const std::string journal = JournalPathOf(e.path);
    if (!WriteJournal(journal, r, JournalState::Prepared)) {
        const WriteOutcome failed = OutputFailure(e.path);
        DropNames(r, journal);
        return failed;
    }
    bool saved = false;
    const WriteOutcome written = WriteExtension(e, r, journal, progress, &saved);
    if (!written.Ok()) {
        // An undo that fails keeps the journal, so that the next open undoes it again.
        if (UndoExtension(*e.file, r, saved)) DropNames(r, journal);
        return written;
    }
    if (!FinishExtension(*e.file, r)) return OutputFailure(e.path);
    if (!FinishNames(r, journal)) return OutputFailure(r.finalPath.c_str());
    return Outcome(WriteResult::Written);
}
