#include "write/JournalFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PathText.h"
#include "write/JournalFormat.h"
#include "write/ReservedNames.h"
#include "write/TempOutput.h"

namespace {

// Writes the journal into an unnamed file of the journal's folder, then names it: nobody ever
// sees it torn. Where the filesystem has no unnamed files it is created under its name (O_EXCL).
File WriteWhole(const std::string& path, const InPlaceRecord& record, JournalState state) {
    File file = File::CreateUnnamed(FolderToOpen(path).c_str(), 0600);
    const bool unnamed = file.IsOpen();
    if (!unnamed) {
        if (LastFileError() != EOPNOTSUPP) return File();
        file = File::CreateNew(path.c_str(), 0600);
        if (!file.IsOpen()) return File();
    }
    const auto into = [&](uint64_t at, const uint8_t* bytes, size_t count) {
        return file.WriteAt(at, bytes, uint32_t(count)) != 0;
    };
    const bool written = WriteJournalTo(record, state, into) && file.Sync();
    // A journal already under the name is another run's, and stays.
    const bool named = written && (!unnamed || file.LinkAs(path.c_str()));
    if (named && SyncParentFolder(path.c_str())) return file;
    const int error = LastFileError();
    file.Close();
    if (named || !unnamed) DeletePath(path.c_str());
    RecordFileError(error);
    return File();
}

JournalFinding Found(JournalFault fault, std::string subject = "") {
    return JournalFinding{fault, std::move(subject), LastFileError()};
}

// Why the open journal may not be trusted: JournalFault::None when it may.
JournalFinding OwnerFault(const File& file) {
    uint32_t uid = 0, mode = 0;
    if (!file.Owner(&uid, &mode)) return Found(JournalFault::Failed);
    if (uid != geteuid()) return Found(JournalFault::OtherOwner, std::to_string(uid));
    if (mode & (S_IWGRP | S_IWOTH)) return Found(JournalFault::WritableByOthers);
    return {};
}

// Decodes the open journal, a piece at a time.
JournalFinding ReadRecord(const File& file, InPlaceRecord* record, JournalState* state) {
    uint64_t size = 0;
    uint8_t header[kJournalHeaderBytes];
    if (!file.Size(&size)) return Found(JournalFault::Failed);
    if (size < kJournalHeaderBytes) return Found(JournalFault::Damaged);
    if (!file.ReadAt(0, header, kJournalHeaderBytes)) return Found(JournalFault::Failed);
    uint64_t at = kJournalHeaderBytes;
    bool readFailed = false;
    const auto next = [&](uint8_t* to, size_t count) {
        readFailed = !file.ReadAt(at, to, uint32_t(count));
        at += count;
        return !readFailed;
    };
    const Decoded decoded = ReadJournalBytes(header, size, next, record, state);
    if (readFailed) return Found(JournalFault::Failed);
    if (decoded == Decoded::OtherVersion) return Found(JournalFault::OtherVersion);
    return decoded == Decoded::Whole ? JournalFinding{} : Found(JournalFault::Damaged);
}

}  // namespace

int RunJournal::Create(const std::string& path, const InPlaceRecord& record, JournalState state) {
    run_.emplace();
    file_ = WriteWhole(path, record, state);
    if (!file_.IsOpen()) {
        run_.reset();
        return 0;
    }
    path_ = path;
    return 1;
}

int RunJournal::SetState(JournalState state) {
    uint8_t value[4];
    for (int i = 0; i < 4; ++i) value[i] = uint8_t(uint32_t(state) >> (8 * i));
    return file_.IsOpen() && file_.WriteAt(kJournalStateAt, value, 4) && file_.Sync() ? 1 : 0;
}

int RunJournal::Remove() {
    if (!file_.IsOpen()) return 1;
    const int ok = DeletePath(path_.c_str()) && SyncParentFolder(path_.c_str());
    if (ok || LastFileError() == ENOENT) {
        file_.Close();
        run_.reset();
    }
    return ok;
}

JournalRead ReadJournal(const std::string& journalPath, InPlaceRecord* record,
                        JournalState* state, File* held, JournalFinding* finding) {
    struct stat st {};
    if (lstat(journalPath.c_str(), &st) != 0 && errno == ENOENT) return JournalRead::Absent;
    File file = File::OpenExclusiveNoFollow(journalPath.c_str(), false);
    const int error = file.IsOpen() ? 0 : LastFileError();
    if (error == ELOOP || S_ISLNK(st.st_mode))
        *finding = Found(JournalFault::SymbolicLink);
    else if (error == EINVAL || (error == 0 && !S_ISREG(st.st_mode)))
        *finding = Found(JournalFault::NotRegularFile);
    else if (error == EBUSY)
        *finding = Found(JournalFault::InUse);
    else if (error == ENOENT)
        return JournalRead::Absent;
    else if (error != 0)
        *finding = Found(JournalFault::Failed, journalPath);
    else
        *finding = OwnerFault(file);
    if (finding->fault == JournalFault::None) *finding = ReadRecord(file, record, state);
    if (finding->fault == JournalFault::None)
        if (std::string name = NameFault(*record, NameOf(journalPath)); !name.empty())
            *finding = Found(JournalFault::NamesOutside, std::move(name));
    if (finding->fault != JournalFault::None) return JournalRead::NotRead;
    *held = std::move(file);
    return JournalRead::Read;
}
