#include "wave/InPlaceChange.h"

#include <cerrno>

#include "platform/TempOutput.h"
#include "wave/SpanCopy.h"

namespace {

int CutAt(File& file, uint64_t size) { return file.Seek(size) && file.CutHere() ? 1 : 0; }

uint64_t SizeOf(const File& file) {
    uint64_t size = 0;
    return file.Size(&size) ? size : 0;
}

// 1 when the path names the file the record changes (its device and inode).
bool IsChangedFile(const InPlaceRecord& r, const std::string& path) {
    FileStamp stamp;
    return !path.empty() && StampOfPath(path.c_str(), &stamp) && stamp.device == r.device &&
           stamp.inode == r.inode;
}

// The open file a record changes: under its old name, its second name or its final name.
File OpenChangedFile(const InPlaceRecord& r, File& held) {
    FileStamp stamp;
    if (held.IsOpen() && held.Stamp(&stamp) && stamp.device == r.device && stamp.inode == r.inode)
        return std::move(held);
    held.Close();
    for (const std::string* path : {&r.filePath, &r.linkPath, &r.finalPath}) {
        if (IsChangedFile(r, *path)) return File::OpenExclusive(path->c_str(), true);
    }
    return File();
}

int Move(const std::string& from, const std::string& to) {
    return MovePath(from.c_str(), to.c_str()) && SyncParentFolder(to.c_str());
}

int Delete(const std::string& path) {
    return DeletePath(path.c_str()) && SyncParentFolder(path.c_str());
}

}  // namespace

int SaveTrailingBytes(File& file, const InPlaceRecord& r) {
    if (r.trailingBytes == 0 || r.savedAt == r.trailingFrom) return 1;
    return CopyRange(file, r.trailingFrom, file, r.savedAt, r.trailingBytes) && file.Sync();
}

int FinishCut(File& file, const InPlaceRecord& r) {
    const uint64_t count = r.trailingBytes;
    // The cut comes last, so while the saved copy is whole the move has not been cut away.
    if (count > 0 && r.trailingTo != r.trailingFrom && SizeOf(file) >= r.savedAt + count &&
        !CopyRange(file, r.savedAt, file, r.trailingTo, count))
        return 0;
    const OutputLayout layout{r.dataOffset, r.newDataSize, count};
    return WritePadAndHeader(file, layout, r.newHeader) && file.Sync() &&
           CutAt(file, r.newFileSize) && file.Sync();
}

int UndoExtension(File& file, const InPlaceRecord& r, bool saved) {
    const uint64_t count = r.trailingBytes;
    if (saved && count > 0 && r.savedAt != r.trailingFrom &&
        !CopyRange(file, r.savedAt, file, r.trailingFrom, count))
        return 0;
    const uint8_t zero = 0;
    if (r.trailingFrom > r.OldDataEnd() && !file.WriteAt(r.OldDataEnd(), &zero, 1)) return 0;
    // The old header; the old pad byte, if any, was written above.
    const OutputLayout even{r.dataOffset, 0, 0};
    return WritePadAndHeader(file, even, r.oldHeader) && file.Sync() &&
           CutAt(file, r.oldFileSize) && file.Sync();
}

int UndoCut(File& file, const InPlaceRecord& r) {
    if (SizeOf(file) <= r.oldFileSize) return 1;
    return CutAt(file, r.oldFileSize) && file.Sync();
}

int FinishExtension(File& file, const InPlaceRecord& r) {
    // Only a copy of the trailing bytes past the new end needs the cut: a cut that changes
    // nothing still costs the filesystem a truncation.
    if (SizeOf(file) <= r.newFileSize) return 1;
    return CutAt(file, r.newFileSize) && file.Sync();
}

int FinishNames(const InPlaceRecord& r, const std::string& journalPath) {
    for (const auto& [temporary, final] : r.parts) {
        if (PathExists(temporary.c_str()) && !Move(temporary, final)) return 0;
    }
    if (!r.linkPath.empty()) {
        if (IsChangedFile(r, r.linkPath) && !Move(r.linkPath, r.finalPath)) return 0;
        if (IsChangedFile(r, r.filePath) && IsChangedFile(r, r.finalPath) && !Delete(r.filePath))
            return 0;
    }
    for (const std::string& backup : r.backups) {
        if (PathExists(backup.c_str()) && !Delete(backup)) return 0;
    }
    return RemoveJournal(journalPath);
}

int DropNames(const InPlaceRecord& r, const std::string& journalPath) {
    for (const auto& part : r.parts) {
        if (PathExists(part.first.c_str()) && !Delete(part.first)) return 0;
    }
    if (IsChangedFile(r, r.linkPath) && !Delete(r.linkPath)) return 0;
    return RemoveJournal(journalPath);
}

Recovery RecoverInterruptedWrite(const char* path) {
    if (path == nullptr) return Recovery::NothingToDo;
    const std::string journalPath = JournalPathOf(path);
    if (!PathExists(journalPath.c_str())) return Recovery::NothingToDo;
    // Held before the journal is read: a writer still at work holds the file, and its journal
    // must not be taken for an interrupted one.
    File held = File::OpenExclusive(path, true);
    if (!held.IsOpen() && LastFileError() != ENOENT) return Recovery::Failed;
    InPlaceRecord r;
    JournalState state{};
    switch (ReadJournal(journalPath, &r, &state)) {
        case JournalRead::Absent: return Recovery::NothingToDo;
        case JournalRead::Failed: return Recovery::Failed;
        case JournalRead::Torn:
            return RemoveJournal(journalPath) ? Recovery::Undone : Recovery::Failed;
        case JournalRead::Read: break;
    }
    // Every part was complete and verified before its journal was written: the renames go on.
    if (r.kind == ChangeKind::Place)
        return FinishNames(r, journalPath) ? Recovery::Finished : Recovery::Failed;
    File file = OpenChangedFile(r, held);
    if (!file.IsOpen()) return Recovery::Failed;
    int ok = 0;
    if (r.kind == ChangeKind::Cut && state == JournalState::Prepared) {
        ok = UndoCut(file, r) && DropNames(r, journalPath);
        return ok ? Recovery::Undone : Recovery::Failed;
    }
    if (r.kind == ChangeKind::Extend && state != JournalState::Committed) {
        ok = UndoExtension(file, r, state == JournalState::Saved) && DropNames(r, journalPath);
        return ok ? Recovery::Undone : Recovery::Failed;
    }
    ok = r.kind == ChangeKind::Cut ? FinishCut(file, r) : FinishExtension(file, r);
    ok = ok && FinishNames(r, journalPath);
    return ok ? Recovery::Finished : Recovery::Failed;
}
