#pragma once
// The steps of a change made to a file in place, shared by the writers (which run them in
// order) and by the recovery (which runs them again after a kill, from the journal). Every step
// may run more than once: it looks at the file's size to know what is already done.
#include "platform/File.h"
#include "wave/InPlaceJournal.h"

// Writes a whole copy of the trailing bytes at savedAt, unless it lies there already, and syncs.
int SaveTrailingBytes(File& file, const InPlaceRecord& record);
// Finishes a cut: the trailing bytes at their new place (from the saved copy while it is still
// whole), the pad byte, the size fields, synced, then the cut, synced.
int FinishCut(File& file, const InPlaceRecord& record);
// Undoes an extension: the trailing bytes back from their saved copy (when `saved`), the old
// pad byte and size fields, synced, then the old end, synced.
int UndoExtension(File& file, const InPlaceRecord& record, bool saved);
// Undoes a cut that has not overwritten anything: the old end, the parts and the link removed.
int UndoCut(File& file, const InPlaceRecord& record);
// Cuts a committed extension to its size (dropping a copy of the trailing bytes past it).
int FinishExtension(File& file, const InPlaceRecord& record);
// Once the file's bytes are final: the parts placed under their names, the file renamed to its
// final name (through its second name) and its old name removed, the second names of the files
// the parts replaced removed, then the journal removed.
int FinishNames(const InPlaceRecord& record, const std::string& journalPath);
// Removes the parts and the second name of an undone change, then the journal.
int DropNames(const InPlaceRecord& record, const std::string& journalPath);

enum class Recovery {
    NothingToDo,  // no journal beside the file (or a torn one, removed: nothing had changed)
    Finished,     // an interrupted change was completed
    Undone,       // an interrupted change was undone: the file is as it was
    Failed,       // a journal is there but could not be acted on (the file may be in use)
};

// Looks for the journal of an interrupted in-place change of the file at `path` and finishes or
// undoes that change, so that the file reads as the old file or the complete new one; the
// journal of an interrupted placement of its parts is finished: every part takes its name. Every
// writer calls it on its inputs, and the document load before it reads a file.
Recovery RecoverInterruptedWrite(const char* path);
