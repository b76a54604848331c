#pragma once
// The steps of a change made to a file in place, shared by the writers (which run them in
// order) and by the recovery (which runs them again after a kill, from the journal). Every step
// may run more than once: it looks at the file's size to know what is already done. What each
// journal state leaves on disk, and which steps follow it, is in write/InPlaceJournal.h.
#include <string>
#include <vector>

#include "platform/File.h"
#include "write/InPlaceJournal.h"

// Writes a whole copy of the trailing bytes at savedAt, unless it lies there already, and syncs.
int SaveTrailingBytes(File& file, const InPlaceRecord& record);
// Finishes a cut: the trailing bytes at their new place (from the saved copy while it is still
// whole), the pad byte, the size fields, synced, then the cut, synced.
int FinishCut(File& file, const InPlaceRecord& record);
// Undoes an extension: the trailing bytes back from their saved copy (when `saved`), the old
// pad byte and size fields, synced, then the old end, synced.
int UndoExtension(File& file, const InPlaceRecord& record, bool saved);
// Undoes a cut that has not overwritten anything: the old end.
int UndoCut(File& file, const InPlaceRecord& record);
// Cuts a committed extension to its size (dropping a copy of the trailing bytes past it).
int FinishExtension(File& file, const InPlaceRecord& record);
// Writes the new header bytes of a patch, synced.
int FinishPatch(File& file, const InPlaceRecord& record);

enum class Recovery {
    NothingToDo,  // no journal beside the file
    Finished,     // an interrupted change was completed
    Undone,       // an interrupted change was undone: the file is as it was
    InUse,        // a run holds the journal or the file: nothing was done
    Failed,       // acting on a sound journal failed: what was done stays, and so does the journal
    Untrusted,    // the journal is not one this program may act on: left as it is
    Stale,        // the journal does not match its file or its names: left as it is
    Torn,         // the journal cannot be read whole: left as it is
};

// What a recovery found and did, for the caller to tell the user.
struct RecoveryReport {
    Recovery result = Recovery::NothingToDo;
    std::string journalPath;
    JournalFinding finding;  // why, when the result is none of NothingToDo, Finished, Undone
    // The file may not be read or written now: a run holds it, or its recovery failed.
    bool Blocks() const { return result == Recovery::InUse || result == Recovery::Failed; }
    // A journal is there that nothing acted on.
    bool LeftAlone() const {
        return result == Recovery::Untrusted || result == Recovery::Stale ||
               result == Recovery::Torn;
    }
};

// Looks for the journal of the file at `path` (write/InPlaceJournal.h) and, when it can be
// trusted and matches the file, finishes or undoes the change it records, so that the file
// reads as the old file or the complete new one; then does the same for the placement journals
// of the file's folder (a kill between the renames of a batch's parts). Every writer calls it on
// its inputs, the command line on what it reads, the window before it loads a file
// (app/LoadSession).
RecoveryReport RecoverInterruptedWrite(const char* path);
// The placement journals in `folder` (a batch's output folder) finished or undone. Journals
// that are not placements, or that nothing may act on, are left to the file they are for.
std::vector<RecoveryReport> RecoverFolder(const std::string& folder);
