#pragma once
// The names a run plans for its journal (write/JournaledRun.h), each folder looked at once: the
// journal's own when the first name is recorded, and an output's when the run first names
// something in it (kept open while the names that follow lie there too), so that planning a part
// costs the same however many parts the run has.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <utility>

#include "platform/Folder.h"
#include "write/InPlaceJournal.h"

class PlannedNames {
public:
    explicit PlannedNames(std::string journalPath) : journalPath_(std::move(journalPath)) {}

    // A temporary name beside `path` that nothing has now and that no earlier call gave. "" when
    // its folder cannot be looked at or no free name was found.
    std::string FreeTemporaryPath(const std::string& path);
    // Records in `record` the part that `temporaryPath` becomes under `finalPath` (in one folder),
    // with what the final name holds now: a name in the journal's folder, or in a folder added to
    // record->folders. 0 when its folder cannot be looked at.
    int PartInRecord(const std::string& temporaryPath, const std::string& finalPath,
                     InPlaceRecord* record, JournalPart* part);

private:
    using Identity = std::pair<uint64_t, uint64_t>;  // device, inode
    // The folder that holds `path`, open, with its identity in open_; null when it cannot be.
    const Folder* Open(const std::string& path);
    // The index in the record of the open folder, added to it when new. 0 on failure too, with
    // *known false.
    uint32_t IndexOfOpen(InPlaceRecord* record, bool* known);

    std::string journalPath_;
    std::set<std::string> given_;            // the temporary paths given so far
    std::map<Identity, uint32_t> indexOf_;   // the folders recorded, the journal's own as 0
    std::string openPath_;                   // as FolderToOpen gives it
    Folder open_;
    Identity openIdentity_;
};
