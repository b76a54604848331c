#include "wave/InPlaceCut.h"

#include <algorithm>

#include "wave/InPlaceChange.h"
#include "wave/OutputHeader.h"

namespace {

// The journal record of the cut to `header`. While the trailing bytes move onto a place that
// overlaps their own, a whole copy of them lies past both ends; new trailing bytes are first
// written there too, so that the cut finishes them as it finishes a move. 0 when the header
// cannot be read.
int PlanCut(const File& source, const char* sourcePath, const WaveFacts& facts,
            const OutputHeader& header, const std::vector<uint8_t>* newTrailing,
            InPlaceRecord* record) {
    InPlaceRecord& r = *record;
    FileStamp stamp;
    source.Stamp(&stamp);
    const OutputLayout& layout = header.layout;
    r.newHeader = header.patches;
    if (!ReadPatchedBytes(source, r.newHeader, &r.oldHeader)) return 0;
    r.kind = ChangeKind::Cut;
    r.device = stamp.device;
    r.inode = stamp.inode;
    r.oldFileSize = facts.fileSize;
    r.newFileSize = layout.Total();
    r.dataOffset = facts.dataOffset;
    r.oldDataSize = facts.dataSize;
    r.newDataSize = layout.dataBytes;
    r.trailingTo = layout.TrailingAt();
    r.trailingBytes = layout.trailingBytes;
    if (newTrailing) {
        r.trailingFrom = r.savedAt = std::max(r.oldFileSize, r.newFileSize);
    } else {
        r.trailingFrom = facts.trailingFrom;
        const bool overlaps = r.trailingBytes > 0 && r.trailingTo != r.trailingFrom &&
                              r.trailingTo < r.trailingFrom + r.trailingBytes &&
                              r.trailingFrom < r.trailingTo + r.trailingBytes;
        r.savedAt = overlaps ? std::max(r.oldFileSize, r.newFileSize) : r.trailingFrom;
    }
    r.filePath = sourcePath;
    r.finalPath = sourcePath;
    return 1;
}

// Puts a whole copy of the trailing bytes the cut moves at savedAt, synced: the new ones, or the
// source's own.
int SaveCutTrailingBytes(File& source, const InPlaceRecord& r,
                         const std::vector<uint8_t>* newTrailing) {
    if (!newTrailing) return SaveTrailingBytes(source, r);
    return (newTrailing->empty() ||
            source.WriteAt(r.savedAt, newTrailing->data(), uint32_t(newTrailing->size()))) &&
           source.Sync();
}

}  // namespace

// The rename to the first output's path (over a file of that name) is made sure of first,
// through a second name of the source beside it: a failure before the journal changes nothing.

WriteOutcome CutSourceInPlace(File& source, const char* sourcePath, const WaveFacts& facts,
                              const OutputHeader& header, const std::vector<uint8_t>* newTrailing,
                              const char* firstPath,
                              std::vector<std::unique_ptr<TempOutput>>& parts,
                              const std::vector<const char*>& partPaths) {
    InPlaceRecord r;
    if (!PlanCut(source, sourcePath, facts, header, newTrailing, &r))
        return InputFailure(sourcePath);
    if (!SamePath(firstPath, sourcePath)) {
        if (!LinkUnderTemporaryName(sourcePath, firstPath, &r.linkPath))
            return OutputFailure(firstPath);
        r.finalPath = firstPath;
    }
    for (size_t i = 0; i < parts.size(); ++i)
        r.parts.emplace_back(parts[i]->TempPath(), partPaths[i]);
    const std::string journal = JournalPathOf(sourcePath);
    const bool needsCopy = newTrailing || r.savedAt != r.trailingFrom;
    if (!WriteJournal(journal, r, needsCopy ? JournalState::Prepared : JournalState::Saved)) {
        const WriteOutcome failed = OutputFailure(sourcePath);
        if (!r.linkPath.empty()) DeletePath(r.linkPath.c_str());
        DeletePath(journal.c_str());
        return failed;
    }
    for (auto& part : parts) part->Release();  // the journal names them now
    if (needsCopy && (!SaveCutTrailingBytes(source, r, newTrailing) ||
                      !SetJournalState(journal, JournalState::Saved))) {
        const WriteOutcome failed = OutputFailure(sourcePath);
        if (UndoCut(source, r)) DropNames(r, journal);  // else the next open undoes it
        return failed;
    }
    // From here on the change is finished, now or by the recovery at the next open.
    if (!FinishCut(source, r)) return OutputFailure(sourcePath);
    if (!FinishNames(r, journal)) return OutputFailure(r.finalPath.c_str());
    return Outcome(WriteResult::Written);
}
