#include "write/JournaledRun.h"

#include <cerrno>

#include "platform/PathText.h"
#include "write/InPlaceChange.h"
#include "write/WriteResult.h"

JournaledRun::JournaledRun(std::string journalPath, ChangeKind kind)
    : journalPath_(std::move(journalPath)), names_(journalPath_) {
    record_.kind = kind;
}

JournaledRun::~JournaledRun() {
    if (journal_.IsOpen() && !settled_) Drop();
}

int JournaledRun::PlanPart(const std::string& path) {
    std::string temporary = names_.FreeTemporaryPath(path);
    JournalPart part;
    if (temporary.empty() || !names_.PartInRecord(temporary, path, &record_, &part))
        return 0;
    record_.parts.push_back(std::move(part));
    temps_.push_back(std::move(temporary));
    return 1;
}

int JournaledRun::PlanMove(const std::string& filePath, const std::string& finalPath) {
    moveLink_ = names_.FreeTemporaryPath(finalPath);
    if (moveLink_.empty()) return 0;
    record_.fileName = NameOf(filePath);
    return names_.PartInRecord(moveLink_, finalPath, &record_, &record_.move);
}

WriteOutcome JournaledRun::Start(JournalState state) {
    pendingPath_ = FolderOf(journalPath_) +
                   (record_.kind == ChangeKind::Place ? record_.parts[0].finalName
                                                      : record_.fileName);
    if (!journal_.Create(journalPath_, record_, state)) {
        const int error = LastFileError();
        if (error == EEXIST) return Outcome(WriteResult::JournalLeft, journalPath_.c_str());
        // A folder that takes no new file refuses the outputs as much as the journal: named by
        // the output, as any write there is. Any other failure is the journal's own.
        const bool folderRefuses = error == EROFS || error == EACCES || error == EPERM ||
                                   error == ENOENT || error == ENOTDIR;
        return folderRefuses ? OutputFailure(pendingPath_.c_str())
                             : JournalFailure(FolderToOpen(journalPath_));
    }
    JournalFinding finding;
    if (folders_.Open(journalPath_, record_, &finding)) return Outcome(WriteResult::Written);
    // Nothing but the journal exists yet.
    const WriteOutcome failed = OutputFailure(journalPath_.c_str());
    settled_ = true;
    journal_.Remove();
    return failed;
}

int JournaledRun::MakeMoveLink(const char* filePath) {
    armedLink_.Arm(moveLink_);
    return LinkUnderTemporaryName(filePath, moveLink_);
}

bool JournaledRun::Commit(JournalState from, JournalState to,
                          const std::vector<TempOutput*>& temps,
                          const std::function<bool()>& undo, Aftermath* left) {
    if (journal_.SetState(to)) {
        // From the commit on, only the recovery may take anything away.
        settled_ = true;
        for (TempOutput* temp : temps) temp->Release();
        armedLink_.Disarm();
        return true;
    }
    // The commit may have reached the disk: only once the journal says `from` again is the undo
    // safe.
    const int error = LastFileError();
    *left = !journal_.SetState(from) ? Aftermath::Settling
            : undo && !undo()        ? Aftermath::Undoing
                                     : Drop();
    RecordFileError(error);
    return false;
}

Aftermath JournaledRun::Drop() {
    settled_ = true;
    if (!journal_.IsOpen()) return Aftermath::Untouched;
    JournalFinding finding;
    const int error = LastFileError();
    const bool dropped = DropNames(record_, folders_, &finding);
    if (dropped) journal_.Remove();
    RecordFileError(error);
    return dropped ? Aftermath::Untouched : Aftermath::Undoing;
}

size_t JournaledRun::PlacedParts() const {
    size_t placed = 0;
    for (const JournalPart& part : record_.parts) {
        NameEntry entry;
        placed += folders_.Of(part.temporary).Look(part.temporary.name, &entry) && !entry.exists;
    }
    return placed;
}

WriteOutcome JournaledRun::PlaceNames() {
    settled_ = true;
    JournalFinding finding;
    if (FinishNames(record_, folders_, &finding)) {
        if (journal_.Remove()) return Outcome(WriteResult::Written);
        return Left(OutputFailure(journalPath_.c_str()), Aftermath::Complete);
    }
    const WriteOutcome failed = OutputFailure(finding.subject.c_str());
    const size_t placed = PlacedParts();
    const bool moved = record_.move.finalName.empty() || !PathExists(moveLink_.c_str());
    if (placed == record_.parts.size() && moved) {
        journal_.Remove();
        return Left(failed, Aftermath::Complete);
    }
    // Outputs none of which has its name yet are taken back, as if the commit had failed.
    if (record_.kind == ChangeKind::Place && placed == 0 &&
        journal_.SetState(JournalState::Staging))
        return Left(failed, Drop());
    return Left(failed, Aftermath::Finishing);
}

WriteOutcome JournaledRun::Left(WriteOutcome outcome, Aftermath aftermath) {
    outcome.aftermath = aftermath;
    if (aftermath != Aftermath::Untouched && aftermath != Aftermath::Complete) {
        outcome.pendingPath = pendingPath_;
        settled_ = true;
    }
    return outcome;
}

WriteOutcome WriteFreshOutput(const char* path,
                              const std::function<WriteOutcome(File& out)>& write) {
    // A run killed while writing there is finished or undone first: its journal may be in the way.
    RecoverFolder(FolderToOpen(path));
    JournaledRun run(JournalPathOf(path), ChangeKind::Place);
    if (!run.PlanPart(path)) return OutputFailure(path);
    WriteOutcome outcome = run.Start(JournalState::Staging);
    if (!outcome.Ok()) return outcome;
    TempOutput out;
    if (!out.Create(run.TempPathOf(0))) return OutputFailure(path);
    {
        const StoppableWork stoppable;
        outcome = write(out.Handle());
    }
    if (!outcome.Ok()) return outcome;
    if (!out.Finish()) return OutputFailure(path);
    Aftermath left = Aftermath::Untouched;
    if (!run.Commit(JournalState::Staging, JournalState::Committed, {&out}, {}, &left))
        return run.Left(OutputFailure(path), left);
    return run.PlaceNames();
}
