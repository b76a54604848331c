#include "write/JournalFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/PathText.h"
#include "write/JournalFormat.h"
#include "write/ReservedNames.h"
#include "write/TempOutput.h"

namespace {

// Writes `bytes` into an unnamed file of the journal's folder, then names it: nobody ever sees
// it torn. Where the filesystem has no unnamed files it is created under its name (O_EXCL).
File WriteWhole(const std::string& path, const std::vector<uint8_t>& bytes) {
    File file = File::CreateUnnamed(FolderToOpen(path).c_str(), 0600);
    const bool unnamed = file.IsOpen();
    if (!unnamed) {
        if (LastFileError() != EOPNOTSUPP) return File();
        file = File::CreateNew(path.c_str(), 0600);
        if (!file.IsOpen()) return File();
    }
    const bool written = file.WriteAt(0, bytes.data(), uint32_t(bytes.size())) && file.Sync();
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

JournalFinding ReadBytes(const File& file, std::vector<uint8_t>* bytes) {
    uint64_t size = 0;
    if (!file.Size(&size)) return Found(JournalFault::Failed);
    if (size > kJournalHeaderBytes + kMostJournalBodyBytes) return Found(JournalFault::Damaged);
    bytes->resize(size);
    return file.ReadAt(0, bytes->data(), uint32_t(size)) ? JournalFinding{}
                                                          : Found(JournalFault::Failed);
}

}  // namespace

int RunJournal::Create(const std::string& path, const InPlaceRecord& record, JournalState state) {
    const std::vector<uint8_t> bytes = EncodeJournal(record, state);
    if (bytes.size() > kJournalHeaderBytes + kMostJournalBodyBytes) return 0;
    run_.emplace();
    file_ = WriteWhole(path, bytes);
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
    std::vector<uint8_t> bytes;
    if (finding->fault == JournalFault::None) *finding = ReadBytes(file, &bytes);
    if (finding->fault != JournalFault::None) return JournalRead::NotRead;
    switch (DecodeJournal(bytes, record, state)) {
        case Decoded::Whole: break;
        case Decoded::OtherVersion: *finding = Found(JournalFault::OtherVersion); break;
        case Decoded::Torn: *finding = Found(JournalFault::Damaged); break;
    }
    if (finding->fault == JournalFault::None)
        if (std::string name = NameFault(*record, NameOf(journalPath)); !name.empty())
            *finding = Found(JournalFault::NamesOutside, std::move(name));
    if (finding->fault != JournalFault::None) return JournalRead::NotRead;
    *held = std::move(file);
    return JournalRead::Read;
}
