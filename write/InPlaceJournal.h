#pragma once
// The journal of a run that writes files: ".<name>.mcjournal" (write/ReservedNames.h).
//
// WHAT IT IS FOR. A run that changes a file in place (a divide's cut: Cut; a join's extension:
// Extend; a repair's size fields: Patch), or that puts fresh outputs under their names (Place),
// writes its journal before it creates any temporary name or writes any byte of a file the user
// has. The journal of Cut, Extend and Patch lies beside the changed file and is named for it;
// that of Place lies beside its first output and is named for that. Every temporary name, second
// name and part the run creates is in the journal from the start, so a recovery knows them all.
// The run holds its journal open and locked; a recovery leaves a locked journal alone (in use).
//
// WHAT IT NAMES. Only plain names (no '/', no ".."): in its own folder, whatever that folder is
// called now (a copied folder is recovered in the copy, and only there), or in a folder it
// records by path, device and inode (a part written elsewhere), which must still be that folder.
// The changed file by its name; every name the run created by the reserved patterns for the
// name it becomes; parts by their final names, which are never reserved.
//
// WHAT BINDS IT TO ITS FILE (Cut, Extend, Patch). The file's device and inode; its size and
// modification time before the change (the time is checked only where no step can have written
// yet); the XXH3 of the anchor, bytes no step ever writes (the header's first 64 KiB with every
// patched byte left out, and the last 64 KiB of the samples kept); the XXH3 of the trailing bytes
// as they were and as they become; the header's patched bytes as they were and as they become.
// Place binds each final name to what it held when the run began (nothing, or device and inode).
//
// TRUST. A journal is acted on only when it is a regular file (not reached through a symbolic
// link), owned by the running user and writable by nobody else, whole (its checksum holds), of
// this version, named for what it is about, naming only what the rules above allow. Else it is
// Untrusted or Torn and nothing is changed or removed. Then, before recovery writes, renames or
// removes anything, the file must have the journal's identity and anchor and be as the journal's
// state allows ("checked" below), and every name must hold what the run put there: else it is
// Stale, and again nothing is touched. The caller tells the user in every one of these cases.
//
// STATES. For each kind and state: what is on disk, what is checked, what recovery does. The
// steps are in write/InPlaceChange.cpp, the checks in write/JournalBinding.cpp and
// write/JournalNames.cpp, the recovery in write/Recovery.cpp.
//   Staging (Cut, Place): outputs are being written under their temporary names; no byte of the
//     user's files has changed. Checked (Cut): the old size, header, trailing bytes and time.
//     Recovery removes the temporaries there are (and a Cut's second name), then the journal:
//     Undone.
//   Cut, Prepared: a whole copy of the bytes that will follow the kept samples is being written
//     past both ends; [0, oldFileSize) is as it was. Checked: a size from oldFileSize to savedAt
//     + trailingBytes, the old header and trailing bytes. Recovery cuts back to oldFileSize and
//     removes the parts and the second name: Undone.
//   Cut, Saved (committed): the copy lies whole at savedAt (or the trailing bytes do not move
//     over themselves, and savedAt is where they are); the header may be old, new or between;
//     the file may already be cut. Checked: before the cut, the copy whole and each patched
//     byte old or new; after it, newFileSize, the new header and trailing bytes. Recovery moves
//     the copy to trailingTo, writes the pad byte and header, cuts to newFileSize, then puts the
//     parts and the file under their names: Finished.
//   Extend, Prepared: [0, oldFileSize) is as it was; a copy of the trailing bytes may be being
//     written past the end. Checked: at least oldFileSize, the old header and trailing bytes.
//     Recovery writes the old header, cuts to oldFileSize, removes the second name: Undone.
//   Extend, Saved: a whole copy of the old trailing bytes lies at savedAt; the appended samples,
//     the new trailing bytes and header may be there in part. Checked: the copy whole, each
//     patched byte old or new. Recovery puts the old trailing bytes back, writes the old pad
//     byte and header, cuts to oldFileSize: Undone.
//   Extend, Committed: the whole result is in [0, newFileSize), the saved copy may follow.
//     Checked: at least newFileSize, the new header and trailing bytes. Recovery cuts to
//     newFileSize and renames: Finished.
//   Patch, Committed: the file has its final size; the new header bytes are being written.
//     Checked: newFileSize, each patched byte old or new. Recovery writes them all: Finished.
//   Place, Committed: every output is complete, synced and verified under its temporary name,
//     and some may have their names already. Checked: each temporary there a regular file of
//     the running user, each final name nothing or what it held. Recovery renames the rest:
//     Finished.
// Steps are idempotent: a kill during a recovery is recovered the same way. A journal is removed
// only once everything it names is done or undone; a run that fails undoes before removing it,
// and from its commit on leaves the rest to the recovery rather than take anything back.
#include <cstdint>
#include <string>
#include <vector>

#include "write/OutputHeader.h"

enum class ChangeKind : uint32_t { Cut = 1, Extend = 2, Place = 3, Patch = 4 };

enum class JournalState : uint32_t {
    Staging = 0x47415453,    // "STAG"
    Prepared = 0x50455250,   // "PREP"
    Saved = 0x44564153,      // "SAVD"
    Committed = 0x454e4f44,  // "DONE"
};

// One plain name in a folder of the journal: 0 is the journal's own, n is folders[n - 1].
struct JournalName {
    uint32_t folder = 0;
    std::string name;  // "" for none
    bool Empty() const { return name.empty(); }
};

// A folder other than the journal's own, where parts or a final name lie.
struct JournalFolder {
    std::string path;  // whole
    uint64_t device = 0, inode = 0;
};

// A fresh output: written under a temporary name, renamed to its final name in the same folder.
struct JournalPart {
    JournalName temporary;  // "" for none
    std::string finalName;
    // What the final name held when the run began; 0, 0 for nothing.
    uint64_t finalDevice = 0, finalInode = 0;
};

struct InPlaceRecord {
    ChangeKind kind = ChangeKind::Cut;
    // The file changed in place (not Place): its name in the journal's folder, its identity, and
    // its modification time before the change.
    std::string fileName;
    uint64_t device = 0, inode = 0;
    int64_t oldModifiedNs = 0;
    uint64_t oldFileSize = 0, newFileSize = 0;
    uint64_t dataOffset = 0, oldDataSize = 0, newDataSize = 0;
    // The header bytes the change rewrites (sizes, magic, ds64, fixed chunks), as they were and
    // as they become, patch by patch.
    std::vector<HeaderPatch> oldHeader, newHeader;
    uint64_t oldTrailingFrom = 0;  // the trailing bytes as they were: [oldTrailingFrom, oldFileSize)
    uint64_t trailingFrom = 0;     // where the bytes to move to trailingTo are read from
    uint64_t trailingTo = 0;       // where the result's trailing bytes begin
    uint64_t trailingBytes = 0;    // the bytes copied to savedAt
    uint64_t savedAt = 0;          // where a whole copy of them lies while the change runs
    uint64_t anchorDigest = 0;     // XXH3 of the anchor (write/JournalBinding.h)
    uint64_t oldTrailingDigest = 0;  // of [oldTrailingFrom, oldFileSize) as it was
    uint64_t newTrailingDigest = 0;  // of [trailingTo, newFileSize) as it becomes
    // When the file takes another name once the change is complete: a second name of it beside
    // that name (the temporary) and the name (empty when it keeps its name).
    JournalPart move;
    std::vector<JournalFolder> folders;
    std::vector<JournalPart> parts;

    uint64_t OldDataEnd() const { return dataOffset + oldDataSize; }
};

// The journal's path for the file at `path`: beside it.
std::string JournalPathOf(const std::string& path);

// What a journal was found to be, when it is not one to act on: reports as data, put into
// words by whoever shows them.
enum class JournalFault {
    None,
    SymbolicLink,      // the journal's name is a symbolic link
    NotRegularFile,    // it is a folder, a device or a pipe
    OtherOwner,        // another user owns it (subject: the uid)
    WritableByOthers,  // its group or others may write to it
    NamesOutside,      // it names what a journal may not (subject: the name)
    Damaged,           // cut short, garbage, or a field past what a journal holds
    OtherVersion,      // written by another version of the program
    OtherFile,         // the file under its name is not the one it was written for
    OtherBytes,        // the file's anchor bytes are not those it was written for
    ChangedSince,      // the file has changed although the change had not begun
    UnexpectedState,   // the file is in no state the interrupted change can have left
    FolderReplaced,    // a folder it records is another one now (subject: its path)
    NameTaken,         // a name it gives holds another file now (subject: the path)
    InUse,             // a run holds the journal or its file
    Failed,            // a read, write or rename failed (subject: the path; error: the errno)
};

struct JournalFinding {
    JournalFault fault = JournalFault::None;
    std::string subject;
    int error = 0;
};
