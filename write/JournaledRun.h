#pragma once
// One run of a writer under its journal (write/InPlaceJournal.h), the part every writer shares:
// the temporary names of its outputs (and the second name of a file it renames) chosen and
// journaled before any is created, the journal's state moved at each step, and the names put
// in place or dropped at the end, with what a failure leaves on disk told in the outcome.
//
// Calling sequence: PlanPart() for each output and PlanMove() for a file that takes another
// name; Start(); MakeMoveLink(); each output created at TempPathOf(i) (TempOutput); the steps,
// each followed by SetState(); Commit(); PlaceNames(). On a failure before the commit: Drop().
// The destructor drops a run that was neither placed nor dropped, so no temporary outlives it.
#include <functional>
#include <string>
#include <vector>

#include "platform/Interrupts.h"
#include "write/JournalFile.h"
#include "write/JournalNames.h"
#include "write/PlannedNames.h"
#include "write/TempOutput.h"
#include "write/WriteResult.h"

class JournaledRun {
public:
    JournaledRun(std::string journalPath, ChangeKind kind);
    ~JournaledRun();
    JournaledRun(const JournaledRun&) = delete;
    JournaledRun& operator=(const JournaledRun&) = delete;

    // The record the journal is written from; the caller fills what its change needs.
    InPlaceRecord& Record() { return record_; }
    // Plans a temporary name beside the output at `path` (TempPathOf(the parts so far)). 1 on
    // success; 0 when its folder cannot be looked at.
    int PlanPart(const std::string& path);
    // Plans the second name of the file at `filePath`, beside `finalPath`, that it takes its
    // final name through. 1 on success.
    int PlanMove(const std::string& filePath, const std::string& finalPath);
    const std::string& TempPathOf(size_t part) const { return temps_[part]; }

    // Writes the journal in `state`, synced. On failure nothing is left: JournalLeft when a
    // journal is in its place; the output's failure when its folder takes no new file (read-only,
    // not permitted, gone); else JournalFailed with the journal's folder and the errno.
    WriteOutcome Start(JournalState state);
    // Gives the file at `filePath` its planned second name, synced.
    int MakeMoveLink(const char* filePath);
    int SetState(JournalState state) { return journal_.SetState(state); }
    // Moves the journal from `from` to `to`, the commit; the outputs in `temps` are then left to
    // the journal. On failure, *left says what the run leaves once it has tried to undo (the
    // caller's own bytes undone when `undo` is given, before the names are dropped).
    bool Commit(JournalState from, JournalState to, const std::vector<TempOutput*>& temps,
                const std::function<bool()>& undo, Aftermath* left);
    // Removes the temporaries and the second name there are, then the journal: Untouched, or
    // Undoing when that failed (the journal stays for the recovery).
    Aftermath Drop();
    // After the commit: every part and the moved file under its name, then the journal removed.
    // Written; else the failure, with Complete when only a sync or the journal's removal failed
    // and Finishing otherwise (a placement not begun is taken back: Untouched).
    WriteOutcome PlaceNames();
    // `outcome` with what the run leaves on disk (Aftermath) and the file whose open recovers;
    // when that open is to finish or undo the change, the journal stays for it.
    WriteOutcome Left(WriteOutcome outcome, Aftermath aftermath);
    const std::string& JournalPath() const { return journalPath_; }

private:
    size_t PlacedParts() const;

    std::string journalPath_;
    PlannedNames names_;
    std::string pendingPath_;
    InPlaceRecord record_;
    std::vector<std::string> temps_;
    std::string moveLink_;
    ArmedTemporary armedLink_;
    RunJournal journal_;
    JournalFolders folders_;
    bool settled_ = false;  // committed, placed or dropped: nothing left for the destructor
};

// One fresh output under a journal of its own (ChangeKind::Place, beside it), once its folder is
// recovered (write/InPlaceChange.h): the journal, then
// the temporary beside `path`, filled by `write` (which returns its own failure), synced, then
// the commit and the rename over `path`. The outcome says what a failure leaves.
WriteOutcome WriteFreshOutput(const char* path, const std::function<WriteOutcome(File& out)>& write);
