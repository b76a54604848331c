#pragma once
// The journal of a change made to a file in place (a divide's cut, a join's extension), or of the
// renames that put a split's parts under their names: a small file beside the file,
// ".<name>.mcjournal", written and synced before the first byte of the file is overwritten or the
// first part renamed. It holds what is needed to finish the change (a cut, the renames) or undo it
// (an extension) after a kill, and a checksum: a journal that does not check out was cut short
// while being written, before anything was touched.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "wave/OutputHeader.h"

// Place: the file itself is not changed; only its parts are renamed, and always finished.
enum class ChangeKind : uint32_t { Cut = 1, Extend = 2, Place = 3 };

// How far a change got. A cut is finished from Saved on; an extension is undone before
// Committed and finished from it.
enum class JournalState : uint32_t {
    Prepared = 0x50455250,   // the journal is on disk; the file's bytes are as they were
    Saved = 0x44564153,      // a whole copy of the trailing bytes lies at savedAt
    Committed = 0x454e4f44,  // the new samples, trailing bytes and sizes are on disk
};

struct InPlaceRecord {
    ChangeKind kind = ChangeKind::Cut;
    uint64_t device = 0, inode = 0;  // identity of the file changed in place
    uint64_t oldFileSize = 0, newFileSize = 0;
    uint64_t dataOffset = 0, oldDataSize = 0, newDataSize = 0;
    // The header bytes the change rewrites (sizes, magic, ds64), as they were and as they become.
    std::vector<HeaderPatch> oldHeader, newHeader;
    uint64_t trailingFrom = 0;  // where the trailing bytes begin in the old file
    uint64_t trailingTo = 0;    // where they begin in the new one
    uint64_t trailingBytes = 0;
    uint64_t savedAt = 0;   // where a whole copy of them lies while the change runs
    std::string filePath;   // the file's name when the change began
    std::string linkPath;   // a second name of it beside finalPath ("" when it keeps its name)
    std::string finalPath;  // its name once the change is complete
    // Finished parts of a divide: temporary name, final name.
    std::vector<std::pair<std::string, std::string>> parts;
    // Place: second names of the files the parts replace, removed once every part has its name.
    std::vector<std::string> backups;

    uint64_t OldDataEnd() const { return dataOffset + oldDataSize; }
    uint64_t NewDataEnd() const { return dataOffset + newDataSize; }
};

// The journal's path for the file at `path`: beside it, with a short hashed name when the file's
// name leaves no room for the journal's.
std::string JournalPathOf(const std::string& path);

// Writes the journal of `record` in `state`, synced with its folder. 1 on success.
int WriteJournal(const std::string& journalPath, const InPlaceRecord& record, JournalState state);
// Moves the journal to `state`, synced. 1 on success.
int SetJournalState(const std::string& journalPath, JournalState state);
// Removes the journal, synced with its folder. 1 on success.
int RemoveJournal(const std::string& journalPath);

enum class JournalRead { Absent, Torn, Read, Failed };
JournalRead ReadJournal(const std::string& journalPath, InPlaceRecord* record, JournalState* state);
