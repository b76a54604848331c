#pragma once
// The journal as a file (write/InPlaceJournal.h says what it holds and when it is trusted): a
// run creates it whole and keeps it locked; a recovery reads it only after the trust checks.
#include <optional>
#include <string>

#include "platform/File.h"
#include "platform/Interrupts.h"
#include "write/InPlaceJournal.h"

// The journal of a run in progress, held open and locked until the run removes it; while it is
// held, a signal lets the run end by itself (platform/Interrupts.h).
class RunJournal {
public:
    // Writes the journal of `record` in `state` at `path`, synced with its folder, and keeps it.
    // It appears whole or not at all, with mode 0600; 0 when a journal is there already.
    int Create(const std::string& path, const InPlaceRecord& record, JournalState state);
    // Moves the journal to `state` by one small synced write. 1 on success.
    int SetState(JournalState state);
    // Removes the journal, synced with its folder. 1 on success.
    int Remove();
    bool IsOpen() const { return file_.IsOpen(); }
    const std::string& Path() const { return path_; }

private:
    std::string path_;
    File file_;
    std::optional<RunInProgress> run_;  // while the journal is held
};

enum class JournalRead { Absent, Read, NotRead };

// Reads the journal at `journalPath` when it can be trusted (above). On Read, *held keeps it
// open and locked, so that no run starts on it while a recovery acts; on NotRead, *finding says
// what was found (never a fault of the file's state: that is StateFault's).
JournalRead ReadJournal(const std::string& journalPath, InPlaceRecord* record,
                        JournalState* state, File* held, JournalFinding* finding);
