#pragma once
// The names a journal gives (write/InPlaceJournal.h; a run records them through
// write/PlannedNames.h): found again by a recovery in the folders they were given in, and the
// steps that rename or remove them. Shared by the writers and the recovery, so that both do
// exactly the same.
#include <string>
#include <vector>

#include "platform/Folder.h"
#include "write/InPlaceJournal.h"

// The folders of a journal, held open: its own first, then those it records.
class JournalFolders {
public:
    // Opens them; 0 with *finding when one cannot be opened or is another folder now.
    int Open(const std::string& journalPath, const InPlaceRecord& record,
             JournalFinding* finding);
    const Folder& Of(const JournalName& name) const { return folders_[name.folder]; }
    // The path of a name, for messages.
    std::string PathOf(const JournalName& name) const;
    // Syncs every folder. 1 on success.
    int SyncAll() const;

private:
    std::vector<Folder> folders_;
    std::vector<std::string> paths_;
};

// Once the changed file's bytes are final (or, for Place, the outputs are committed): every part
// still under its temporary name renamed to its final name, only over what that name held when
// the run began; then the changed file to its final name through its second name, and its old
// name removed. Synced. 0 with *finding (and LastFileError()) when a name is not as the
// journal allows or a rename fails; what was done stays done.
int FinishNames(const InPlaceRecord& record, const JournalFolders& folders,
                JournalFinding* finding);
// The undo of a change not committed: the parts' temporary names and the file's second name
// removed, synced. 0 with *finding as FinishNames.
int DropNames(const InPlaceRecord& record, const JournalFolders& folders,
              JournalFinding* finding);
