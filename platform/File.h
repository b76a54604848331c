#pragma once
// The file layer: what the program needs of files, over POSIX.
//
// Sharing is emulated because Linux does not refuse an open the way the program relies on:
// a process-wide table keyed by device and inode refuses an exclusive open of a file that is
// open, and any open of a file that is open exclusively; flock() carries the same rule to
// other processes (shared lock for readers, exclusive lock otherwise). Each open also records
// its process as a holder of the file, so that a refused open can name who holds it.
//
// Paths are NUL-terminated byte strings of at most kMaxPathChars characters, used as they came.
// Only regular files open: a FIFO or a device is refused without blocking.
// Positions are 64-bit here; callers keep the file format's 32-bit values.
// Every operation returns 1 on success and 0 on failure; nothing throws. After a failure,
// LastFileError() tells why.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/PageBytes.h"

constexpr size_t kMaxPathChars = 259;
// Room for kMaxPathChars characters of up to four UTF-8 bytes each, and the NUL.
constexpr size_t kPathBufferBytes = kMaxPathChars * 4 + 1;

// The errno of this thread's last failed file operation. Besides the system's values:
// EBUSY when another open (in this process or another) holds the file, EINVAL when the path
// names something other than a regular file, ENODATA when a file ended before a copy did.
int LastFileError();
// Records `error` as this thread's last file error, for the parts of the layer beside File;
// returns 0.
int RecordFileError(int error);

// What identifies one version of a file: a file replaced, grown or rewritten gets another stamp.
struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;  // modification time, nanoseconds since the epoch
    bool operator==(const FileStamp&) const = default;
};

class File {
public:
    File() = default;
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // An existing file for reading, shared with other readers; sequential-read hint.
    static File OpenShared(const char* path);
    // An existing file, nobody else may have it open: for reading, or for reading and writing.
    static File OpenExclusive(const char* path, bool writable);
    // A file for writing that nobody else may have open, made empty. Created when missing.
    // The sharing check comes before the file is cut, so a refused create destroys nothing.
    static File CreateAlways(const char* path);
    // A new file that did not exist (O_EXCL; a symbolic link in its place is refused), with
    // `mode` under the umask, for reading and writing, nobody else may open it.
    static File CreateNew(const char* path, unsigned mode = 0666);
    // A file with no name yet in `folder`, `mode` under the umask, exclusive as CreateNew: a
    // crash before LinkAs() leaves nothing behind. Where the filesystem has no unnamed files,
    // not open (EOPNOTSUPP).
    static File CreateUnnamed(const char* folder, unsigned mode);
    // An existing regular file that is not a symbolic link, exclusive as OpenExclusive.
    static File OpenExclusiveNoFollow(const char* path, bool writable);

    bool IsOpen() const { return fd_ >= 0; }
    int Descriptor() const { return fd_; }

    // Reads all `bytes` at `position` without moving the current position; 0 (ENODATA) when the
    // file ends first.
    int ReadAt(uint64_t position, void* buffer, uint32_t bytes) const;
    // Reads up to `bytes` at the current position; *got receives what was read (0 at the end).
    // Returns 0 only on an I/O error (*got then holds what arrived before it).
    int Read(void* buffer, uint32_t bytes, uint32_t* got);
    // Writes all `bytes` at the current position, or returns 0.
    int Write(const void* buffer, uint32_t bytes);
    // Writes all `bytes` at `position` without moving the current position.
    int WriteAt(uint64_t position, const void* buffer, uint32_t bytes);
    int Seek(uint64_t position);
    int Position(uint64_t* position) const;
    int Size(uint64_t* size) const;
    // Cuts the file at the current position (SetEndOfFile).
    int CutHere();
    int Sync();
    // Allocates disk blocks for `bytes` bytes from `offset` without changing the file's size,
    // so that a long write fills one allocation instead of growing the file extent by extent.
    // Only a hint: where the filesystem cannot preallocate, or the disk is full, the writes that
    // follow find out. Nothing is reserved on tmpfs, which has no extents.
    void ReserveSpace(uint64_t offset, uint64_t bytes);
    // Starts writing `bytes` bytes from `offset` to disk without waiting, so that a long write
    // and the disk work side by side and the closing sync finds little left to do. Only a hint:
    // it makes nothing durable, Sync() still does.
    void StartWriteback(uint64_t offset, uint64_t bytes);
    // Writes `bytes` bytes from `offset` to disk and waits until they are written, so that the
    // Sync() of several files that follows finds only their metadata left, which one commit of
    // the filesystem's journal serves for all. Only a hint: it makes nothing durable.
    void WaitForWriteback(uint64_t offset, uint64_t bytes);
    // Identity of the open file (device and inode), for "is this the same file" checks.
    int Identity(uint64_t* device, uint64_t* inode) const;
    int Stamp(FileStamp* stamp) const;
    // Owner and permission bits of the open file.
    int Owner(uint32_t* uid, uint32_t* mode) const;
    // Gives a file made by CreateUnnamed the name `path`; fails (EEXIST) when the name is taken.
    int LinkAs(const char* path) const;
    void Close();

private:
    explicit File(int fd) : fd_(fd) {}
    int fd_ = -1;
};

// Sees every byte a copy or a scan reads, in file order (a hole as its zeros).
struct ByteObserver {
    virtual void See(const uint8_t* bytes, uint32_t count) = 0;
    virtual ~ByteObserver() = default;
};

// Copies `bytes` bytes at `from` in `source` to `to` in `target`, through a buffer of at most
// 1 MiB. The two may be one file when the ranges do not overlap. A hole of the source that lands
// where the target has no bytes yet stays a hole (it reads as the same zeros), so a sparse file
// copies in the time its data takes. 0 on failure, ENODATA when the source ends first (it shrank
// under the copy). A non-null observer sees the bytes copied. A hole at the end of the span
// grows the target to the span's end, unless `growToEnd` is false (a later piece will).
int CopyRange(const File& source, uint64_t from, File& target, uint64_t to, uint64_t bytes,
              ByteObserver* observer = nullptr, bool growToEnd = true);
// Where a file holds data: a run of bytes from `from`. Between and around its runs, holes.
struct DataRun {
    uint64_t from = 0, bytes = 0;
};
// The runs of data within [from, from + bytes) of `file`, in order, looked for once for the whole
// range: a file whose allocated blocks cover its size has no holes and gets the whole range as
// one run without asking the filesystem; otherwise each run costs a SEEK_DATA and a SEEK_HOLE
// (the file's position is kept). Where the filesystem cannot tell, all is data.
std::vector<DataRun> DataRunsOf(const File& file, uint64_t from, uint64_t bytes);
// CopyRange with the source's runs known (DataRunsOf over a range that holds this one), for the
// pieces of a long copy whose holes were looked for once; `buffer` is kept from piece to piece.
int CopyRangeOfRuns(const File& source, const std::vector<DataRun>& runs, uint64_t from,
                    File& target, uint64_t to, uint64_t bytes, PageBytes& buffer,
                    ByteObserver* observer = nullptr, bool growToEnd = true);
// Shows the observer (when not null) `bytes` zeros.
void SeeZeros(ByteObserver* observer, uint64_t bytes);
// Shows the observer the `bytes` bytes at `from`, holes without reading them. 0 on failure.
int ScanRange(const File& file, uint64_t from, uint64_t bytes, ByteObserver& observer);
// ScanRange with the file's runs known (DataRunsOf over a range that holds this one). It reads
// by pread at its own positions only, so that several threads may scan one open file at once.
int ScanRangeOfRuns(const File& file, const std::vector<DataRun>& runs, uint64_t from,
                    uint64_t bytes, ByteObserver& observer);

// The process id of a process that holds the file at `path` open through this layer (one of
// them, when several do), at the time of the call; 0 when none is known: nobody holds it, a
// program that does not record itself holds it, or the filesystem keeps no record locks. The
// calling process's own opens count too.
int LockHolderOf(const char* path);

// The stamp of the file a path names (following symbolic links).
int StampOfPath(const char* path, FileStamp* stamp);
// 1 when the path names an existing file or folder.
int PathExists(const char* path);
// 1 when anything has the name `path`, a dangling symbolic link too.
int NameTaken(const char* path);
// 1 when the path names an existing folder.
int IsFolder(const char* path);
// Renames `from` to `to`, replacing a file at `to`.
int MovePath(const char* from, const char* to);
// Gives the file at `existing` a second name `added` (a hard link); fails when `added` exists.
int LinkPath(const char* existing, const char* added);
int DeletePath(const char* path);
// 1 when both paths name the same existing file (same device and inode), whatever the spelling.
int SameFile(const char* a, const char* b);
// 1 when two paths name one file: by identity when both exist, by their exact bytes otherwise
// (the filesystem is case-sensitive; no spelling is folded).
int SamePath(const char* a, const char* b);
// ASCII-case-insensitive comparison of two paths (0 when equal), as the program compares names.
int ComparePathsNoCase(const char* a, const char* b);
