// The recovery of interrupted runs from their journals (write/InPlaceJournal.h says what each
// state leaves on disk and what is done here).
#include <sys/stat.h>

#include <cerrno>
#include <map>
#include <mutex>

#include "platform/Interrupts.h"
#include "platform/PathText.h"
#include "write/InPlaceChange.h"
#include "write/JournalBinding.h"
#include "write/JournalFile.h"
#include "write/JournalNames.h"
#include "write/ReservedNames.h"
#include "write/TempOutput.h"

namespace {

Recovery CategoryOf(JournalFault fault) {
    switch (fault) {
        case JournalFault::None: return Recovery::NothingToDo;
        case JournalFault::SymbolicLink:
        case JournalFault::NotRegularFile:
        case JournalFault::OtherOwner:
        case JournalFault::WritableByOthers:
        case JournalFault::NamesOutside: return Recovery::Untrusted;
        case JournalFault::Damaged:
        case JournalFault::OtherVersion: return Recovery::Torn;
        case JournalFault::OtherFile:
        case JournalFault::OtherBytes:
        case JournalFault::ChangedSince:
        case JournalFault::UnexpectedState:
        case JournalFault::FolderReplaced:
        case JournalFault::NameTaken: return Recovery::Stale;
        case JournalFault::InUse: return Recovery::InUse;
        case JournalFault::Failed: return Recovery::Failed;
    }
    return Recovery::Failed;
}

// A recovery of one journal, read and trusted.
struct Found {
    std::string path;
    InPlaceRecord record;
    JournalState state{};
    File journal;  // held: no run starts on it meanwhile
    JournalFolders folders;
};

RecoveryReport Report(const std::string& journalPath, JournalFinding finding) {
    const Recovery result = CategoryOf(finding.fault);
    return RecoveryReport{result, journalPath, std::move(finding)};
}

RecoveryReport FailedAt(const std::string& journalPath, const std::string& path) {
    return Report(journalPath, JournalFinding{JournalFault::Failed, path, LastFileError()});
}

// The journal goes once everything it names is done or undone.
RecoveryReport Close(Found& f, Recovery done) {
    if (!DeletePath(f.path.c_str()) || !SyncParentFolder(f.path.c_str()))
        return FailedAt(f.path, f.path);
    return RecoveryReport{done, f.path, {}};
}

RecoveryReport NamesDone(Found& f, bool finish) {
    JournalFinding finding;
    const int ok = finish ? FinishNames(f.record, f.folders, &finding)
                          : DropNames(f.record, f.folders, &finding);
    if (!ok) return Report(f.path, finding);
    return Close(f, finish ? Recovery::Finished : Recovery::Undone);
}

RecoveryReport RecoverPlacement(Found& f) {
    if (f.state != JournalState::Staging && f.state != JournalState::Committed)
        return Report(f.path, {JournalFault::UnexpectedState, "", 0});
    return NamesDone(f, f.state == JournalState::Committed);
}

// The changed file, open for writing: under its own name, or (a change that renames it) its
// second name or its final name, whichever is the file the journal binds.
File OpenChangedFile(const Found& f, const std::string& path) {
    const InPlaceRecord& r = f.record;
    std::vector<std::string> names = {path};
    if (!r.move.finalName.empty())
        for (const JournalName& name : {r.move.temporary, JournalName{r.move.temporary.folder,
                                                                      r.move.finalName}})
            names.push_back(f.folders.PathOf(name));
    for (const std::string& name : names) {
        FileStamp stamp;
        if (StampOfPath(name.c_str(), &stamp) && stamp.device == r.device &&
            stamp.inode == r.inode)
            return File::OpenExclusive(name.c_str(), true);
    }
    // None is that file: the one under its name is checked, and found to be another.
    return File::OpenExclusive(path.c_str(), true);
}

// The bytes of a change to a file, undone or finished as its state says; then its names.
RecoveryReport RecoverChange(Found& f, const std::string& path) {
    const InPlaceRecord& r = f.record;
    File file = OpenChangedFile(f, path);
    if (!file.IsOpen())
        return LastFileError() == EBUSY ? Report(f.path, {JournalFault::InUse, path, EBUSY})
                                        : FailedAt(f.path, path);
    if (const JournalFault fault = StateFault(file, r, f.state); fault != JournalFault::None)
        return fault == JournalFault::Failed ? FailedAt(f.path, path)
                                             : Report(f.path, {fault, path, 0});
    const bool extend = r.kind == ChangeKind::Extend;
    bool finish = true;
    int ok = 1;
    if (f.state == JournalState::Staging) {
        finish = false;
    } else if (r.kind == ChangeKind::Cut) {
        finish = f.state == JournalState::Saved;
        ok = finish ? FinishCut(file, r) : UndoCut(file, r);
    } else if (extend) {
        finish = f.state == JournalState::Committed;
        ok = finish ? FinishExtension(file, r)
                    : UndoExtension(file, r, f.state == JournalState::Saved);
    } else {
        ok = FinishPatch(file, r);
    }
    if (!ok) return FailedAt(f.path, path);
    file.Close();
    return NamesDone(f, finish);
}

// Reads the journal at `journalPath` and opens its folders: *found is ready to act on when the
// report says NothingToDo.
RecoveryReport ReadTrusted(const std::string& journalPath, Found* found) {
    found->path = journalPath;
    JournalFinding finding;
    switch (ReadJournal(journalPath, &found->record, &found->state, &found->journal, &finding)) {
        case JournalRead::Absent: return RecoveryReport{Recovery::NothingToDo, journalPath, {}};
        case JournalRead::NotRead: return Report(journalPath, finding);
        case JournalRead::Read: break;
    }
    if (!found->folders.Open(journalPath, found->record, &finding))
        return Report(journalPath, finding);
    return RecoveryReport{Recovery::NothingToDo, journalPath, {}};
}

// Folders scanned since they last changed, by identity: a command that reads many files of one
// folder scans it once.
class ScannedFolders {
public:
    bool Unchanged(const FileStamp& folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto it = seen_.find({folder.device, folder.inode});
        return it != seen_.end() && it->second == folder.modifiedNs;
    }
    void Remember(const FileStamp& folder) {
        std::lock_guard<std::mutex> lock(mutex_);
        seen_[{folder.device, folder.inode}] = folder.modifiedNs;
    }

private:
    std::mutex mutex_;
    std::map<std::pair<uint64_t, uint64_t>, int64_t> seen_;
};

ScannedFolders& Scanned() {
    static ScannedFolders folders;
    return folders;
}

bool IsJournalName(const std::string& name) {
    const std::string end = ".mcjournal";
    return IsReservedName(name) && name.size() > end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
}

std::vector<RecoveryReport> ScanFolder(const std::string& folder, const std::string& skipped) {
    std::vector<RecoveryReport> reports;
    const std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    for (const std::string& name : Folder::Open(folder.empty() ? "." : folder).Names()) {
        if (!IsJournalName(name) || name == skipped) continue;
        Found found;
        RecoveryReport report = ReadTrusted(prefix + name, &found);
        // A journal of a change to a file is that file's recovery, at its next open.
        if (report.result == Recovery::NothingToDo && found.journal.IsOpen() &&
            found.record.kind == ChangeKind::Place)
            report = RecoverPlacement(found);
        else if (report.result == Recovery::NothingToDo || report.LeftAlone())
            continue;
        reports.push_back(std::move(report));
    }
    return reports;
}

std::vector<RecoveryReport> RecoverFolderSkipping(const std::string& folder,
                                                  const std::string& skipped) {
    FileStamp stamp;
    const std::string open = folder.empty() ? "." : folder;
    if (!StampOfPath(open.c_str(), &stamp) || Scanned().Unchanged(stamp)) return {};
    const RunInProgress run;
    std::vector<RecoveryReport> reports = ScanFolder(folder, skipped);
    bool settled = true;
    for (const RecoveryReport& report : reports) settled = settled && !report.Blocks();
    // The scan itself changes the folder when it removes a journal: what it left is looked at.
    if (settled && StampOfPath(open.c_str(), &stamp)) Scanned().Remember(stamp);
    return reports;
}

}  // namespace

RecoveryReport RecoverInterruptedWrite(const char* path) {
    if (path == nullptr) return {};
    const std::string journalPath = JournalPathOf(path);
    RecoveryReport report{Recovery::NothingToDo, journalPath, {}};
    struct stat st;
    if (lstat(journalPath.c_str(), &st) == 0) {
        const RunInProgress run;
        Found found;
        report = ReadTrusted(journalPath, &found);
        if (report.result == Recovery::NothingToDo && found.journal.IsOpen()) {
            if (found.record.kind == ChangeKind::Place)
                report = RecoverPlacement(found);
            else if (found.record.fileName != NameOf(path))
                report = Report(journalPath, {JournalFault::NamesOutside, found.record.fileName, 0});
            else
                report = RecoverChange(found, path);
        }
    }
    RecoverFolderSkipping(FolderOf(path), NameOf(journalPath));
    return report;
}

std::vector<RecoveryReport> RecoverFolder(const std::string& folder) {
    return RecoverFolderSkipping(folder, "");
}
