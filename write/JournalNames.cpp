#include "write/JournalNames.h"

#include <cerrno>

#include "platform/File.h"
#include "platform/PathText.h"

namespace {

bool SameIdentity(const NameEntry& entry, uint64_t device, uint64_t inode) {
    return entry.exists && entry.device == device && entry.inode == inode;
}

int Refuse(JournalFinding* finding, std::string path) {
    *finding = JournalFinding{JournalFault::NameTaken, std::move(path), EEXIST};
    return RecordFileError(EEXIST);
}

int FailedAt(JournalFinding* finding, std::string path) {
    *finding = JournalFinding{JournalFault::Failed, std::move(path), LastFileError()};
    return 0;
}

// Whether the name under `part.temporary` is what the run made there: the changed file itself
// for its own move, else a regular file of the running user.
bool IsRunsOwn(const InPlaceRecord& r, const JournalPart& part, const Folder& folder,
               const NameEntry& entry) {
    if (&part != &r.move) return IsOwnFile(entry);
    // The second name of a file named through a symbolic link is that link: what it points to
    // is the file.
    NameEntry followed;
    return folder.Look(part.temporary.name, &followed, true) &&
           SameIdentity(followed, r.device, r.inode);
}

// Renames one part still under its temporary name. 1 when it has its final name.
int PlacePart(const InPlaceRecord& r, const JournalPart& part, const JournalFolders& folders,
              JournalFinding* finding) {
    const Folder& folder = folders.Of(part.temporary);
    const std::string finalPath = folders.PathOf({part.temporary.folder, part.finalName});
    NameEntry temporary, final;
    if (!folder.Look(part.temporary.name, &temporary) || !folder.Look(part.finalName, &final))
        return FailedAt(finding, finalPath);
    if (!temporary.exists) return 1;
    if (!IsRunsOwn(r, part, folder, temporary))
        return Refuse(finding, folders.PathOf(part.temporary));
    if (final.exists && !SameIdentity(final, part.finalDevice, part.finalInode))
        return Refuse(finding, finalPath);
    return folder.Rename(part.temporary.name, folder, part.finalName) ||
           FailedAt(finding, finalPath);
}

// Removes one part's temporary name when the run made it.
int DropPart(const InPlaceRecord& r, const JournalPart& part, const JournalFolders& folders,
             JournalFinding* finding) {
    const Folder& folder = folders.Of(part.temporary);
    const std::string path = folders.PathOf(part.temporary);
    NameEntry temporary;
    if (!folder.Look(part.temporary.name, &temporary)) return FailedAt(finding, path);
    if (!temporary.exists) return 1;
    if (!IsRunsOwn(r, part, folder, temporary)) return Refuse(finding, path);
    return folder.Remove(part.temporary.name) || FailedAt(finding, path);
}

// After the changed file took its final name, its old name goes.
int DropOldName(const InPlaceRecord& r, const JournalFolders& folders, JournalFinding* finding) {
    const Folder& own = folders.Of(JournalName{});
    const Folder& target = folders.Of(r.move.temporary);
    const std::string path = folders.PathOf({0, r.fileName});
    NameEntry old, final;
    if (!own.Look(r.fileName, &old, true) || !target.Look(r.move.finalName, &final, true))
        return FailedAt(finding, path);
    if (!SameIdentity(old, r.device, r.inode) || !SameIdentity(final, r.device, r.inode)) return 1;
    return own.Remove(r.fileName) || FailedAt(finding, path);
}

}  // namespace

int JournalFolders::Open(const std::string& journalPath, const InPlaceRecord& record,
                         JournalFinding* finding) {
    folders_.clear();
    paths_ = {FolderOf(journalPath)};
    folders_.push_back(Folder::Open(FolderToOpen(journalPath)));
    if (!folders_[0].IsOpen()) return FailedAt(finding, FolderToOpen(journalPath));
    for (const JournalFolder& recorded : record.folders) {
        Folder folder = Folder::Open(recorded.path);
        uint64_t device = 0, inode = 0;
        if (!folder.IsOpen() || !folder.Identity(&device, &inode) || device != recorded.device ||
            inode != recorded.inode) {
            *finding = JournalFinding{JournalFault::FolderReplaced, recorded.path, 0};
            return 0;
        }
        folders_.push_back(std::move(folder));
        paths_.push_back(recorded.path + "/");
    }
    return 1;
}

std::string JournalFolders::PathOf(const JournalName& name) const {
    return paths_[name.folder] + name.name;
}

int JournalFolders::SyncAll() const {
    for (const Folder& folder : folders_)
        if (!folder.Sync()) return 0;
    return 1;
}

int FinishNames(const InPlaceRecord& r, const JournalFolders& folders, JournalFinding* finding) {
    for (const JournalPart& part : r.parts)
        if (!PlacePart(r, part, folders, finding)) return 0;
    if (!r.move.finalName.empty() &&
        (!PlacePart(r, r.move, folders, finding) || !DropOldName(r, folders, finding)))
        return 0;
    return folders.SyncAll() || FailedAt(finding, folders.PathOf({}));
}

int DropNames(const InPlaceRecord& r, const JournalFolders& folders, JournalFinding* finding) {
    for (const JournalPart& part : r.parts)
        if (!DropPart(r, part, folders, finding)) return 0;
    if (!r.move.temporary.Empty() && !DropPart(r, r.move, folders, finding)) return 0;
    return folders.SyncAll() || FailedAt(finding, folders.PathOf({}));
}
