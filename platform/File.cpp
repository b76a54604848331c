#include "platform/File.h"

#include <errno.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Interrupts.h"

namespace {

thread_local int lastError = 0;

// Records errno (or `error`) as the cause of a failure and returns 0.
int Failed(int error = 0) {
    lastError = error ? error : errno;
    return 0;
}

enum class Sharing { Readers, Nobody };

// Where a holder is recorded: a one-byte record lock (OFD: it belongs to the open file, not the
// process, and goes when that closes) at kHolderRecords + the holder's pid, far past the end of
// any real file. flock cannot name its holder; F_OFD_GETLK reports this record to whoever asks.
constexpr off_t kHolderRecords = off_t(1) << 40;
constexpr off_t kHolderSpan = off_t(1) << 32;  // past the largest pid

// Records this process as a holder of `fd`'s file. Only a hint: where the filesystem has no
// record locks, the holder goes unnamed.
void RecordHolder(int fd) {
    struct flock record {};
    record.l_type = F_RDLCK;  // any open may take a read lock; a read-only one no write lock
    record.l_whence = SEEK_SET;
    record.l_start = kHolderRecords + getpid();
    record.l_len = 1;
    fcntl(fd, F_OFD_SETLK, &record);
}

// Who has which file open in this process. The writers open files on a worker thread while
// the interface thread may open the same ones, hence the mutex.
class OpenFiles {
public:
    // Registers `fd` under its file when the sharing rules allow it, taking the matching
    // flock so that other processes follow the same rules. 0 when refused.
    int Admit(int fd, Sharing sharing) {
        struct stat st;
        if (fstat(fd, &st) != 0) return 0;
        Key key{uint64_t(st.st_dev), uint64_t(st.st_ino)};
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = files_.find(key);
        if (it != files_.end() && (sharing == Sharing::Nobody || it->second.exclusive))
            return Failed(EBUSY);
        int operation = sharing == Sharing::Nobody ? LOCK_EX : LOCK_SH;
        while (flock(fd, operation | LOCK_NB) != 0) {
            if (errno != EINTR) return Failed(errno == EWOULDBLOCK ? EBUSY : errno);
        }
        RecordHolder(fd);
        Entry& entry = files_[key];
        entry.opens += 1;
        entry.exclusive = sharing == Sharing::Nobody;
        keys_[fd] = key;
        return 1;
    }

    // Forgets `fd` and closes it (which drops its flock). Both happen under the lock, so no
    // other thread sees the entry gone while the lock is still held, or reuses the number early.
    void Close(int fd) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto k = keys_.find(fd);
        if (k != keys_.end()) {
            auto it = files_.find(k->second);
            if (it != files_.end() && --it->second.opens == 0) files_.erase(it);
            keys_.erase(k);
        }
        close(fd);
    }

private:
    using Key = std::pair<uint64_t, uint64_t>;  // device, inode
    struct Entry {
        int opens = 0;
        bool exclusive = false;
    };
    std::mutex mutex_;
    std::map<Key, Entry> files_;
    std::unordered_map<int, Key> keys_;
};

OpenFiles& Registry() {
    static OpenFiles files;
    return files;
}

// Opens without blocking (a FIFO would wait for a writer for ever), refuses anything that is
// not a regular file, then makes the descriptor blocking again for ordinary reads and writes.
int OpenDescriptor(const char* path, int flags, unsigned mode = 0666) {
    if (path == nullptr) return Failed(EINVAL), -1;
    int fd;
    do {
        fd = open(path, flags | O_CLOEXEC | O_NONBLOCK, mode);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) return Failed(), -1;
    struct stat st;
    const int ok = fstat(fd, &st) != 0                                    ? Failed()
                   : !S_ISREG(st.st_mode)                                 ? Failed(EINVAL)
                   : fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK) ? Failed()
                                                                          : 1;
    if (!ok) {
        close(fd);
        return -1;
    }
    return fd;
}

// Opens and admits, or closes again and returns -1.
int OpenAdmitted(const char* path, int flags, Sharing sharing, unsigned mode = 0666) {
    int fd = OpenDescriptor(path, flags, mode);
    if (fd < 0) return -1;
    if (!Registry().Admit(fd, sharing)) {
        close(fd);
        return -1;
    }
    return fd;
}

void StampOf(const struct stat& st, FileStamp* stamp) {
    stamp->device = uint64_t(st.st_dev);
    stamp->inode = uint64_t(st.st_ino);
    stamp->size = uint64_t(st.st_size);
    stamp->modifiedNs = int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

}  // namespace

int LastFileError() { return lastError; }

int RecordFileError(int error) { return Failed(error); }

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

File File::OpenShared(const char* path) {
    int fd = OpenAdmitted(path, O_RDONLY, Sharing::Readers);
    if (fd >= 0) posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
    return File(fd);
}

File File::OpenExclusive(const char* path, bool writable) {
    return File(OpenAdmitted(path, writable ? O_RDWR : O_RDONLY, Sharing::Nobody));
}

File File::CreateAlways(const char* path) {
    // No O_TRUNC: the file is cut only once nobody else holds it.
    File file(OpenAdmitted(path, O_RDWR | O_CREAT, Sharing::Nobody));
    if (file.IsOpen() && ftruncate(file.fd_, 0) != 0) file.Close();
    return file;
}

File File::CreateNew(const char* path, unsigned mode) {
    return File(OpenAdmitted(path, O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW, Sharing::Nobody, mode));
}

File File::CreateUnnamed(const char* folder, unsigned mode) {
    const int fd = folder ? open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, mode) : -1;
    if (fd < 0) {
        // EISDIR and EINVAL also say that this kernel or filesystem has no unnamed files.
        Failed(errno == EISDIR || errno == EINVAL ? EOPNOTSUPP : errno);
        return File();
    }
    if (!Registry().Admit(fd, Sharing::Nobody)) {
        close(fd);
        return File();
    }
    return File(fd);
}

File File::OpenExclusiveNoFollow(const char* path, bool writable) {
    return File(OpenAdmitted(path, (writable ? O_RDWR : O_RDONLY) | O_NOFOLLOW, Sharing::Nobody));
}

int File::Read(void* buffer, uint32_t bytes, uint32_t* got) {
    uint32_t done = 0;
    int ok = fd_ >= 0;
    while (ok && done < bytes) {
        ssize_t n = read(fd_, static_cast<uint8_t*>(buffer) + done, bytes - done);
        if (n > 0) {
            done += uint32_t(n);
        } else if (n == 0) {
            break;
        } else if (errno != EINTR) {
            ok = Failed();
        }
    }
    if (got != nullptr) *got = done;
    return ok;
}

int File::Write(const void* buffer, uint32_t bytes) {
    if (fd_ < 0) return Failed(EBADF);
    uint32_t done = 0;
    while (done < bytes) {
        ssize_t n = write(fd_, static_cast<const uint8_t*>(buffer) + done, bytes - done);
        if (n > 0) {
            done += uint32_t(n);
        } else if (n == 0 || errno != EINTR) {
            return Failed(n == 0 ? EIO : errno);
        }
    }
    return 1;
}

int File::ReadAt(uint64_t position, void* buffer, uint32_t bytes) const {
    if (fd_ < 0 || position > uint64_t(INT64_MAX) - bytes) return Failed(EINVAL);
    if (StopRequested()) return Failed(EINTR);
    uint32_t done = 0;
    while (done < bytes) {
        ssize_t n =
            pread(fd_, static_cast<uint8_t*>(buffer) + done, bytes - done, off_t(position + done));
        if (n > 0) {
            done += uint32_t(n);
        } else if (n == 0) {
            return Failed(ENODATA);
        } else if (errno != EINTR) {
            return Failed();
        }
    }
    return 1;
}

int File::WriteAt(uint64_t position, const void* buffer, uint32_t bytes) {
    if (fd_ < 0 || position > uint64_t(INT64_MAX) - bytes) return Failed(EINVAL);
    if (StopRequested()) return Failed(EINTR);
    uint32_t done = 0;
    while (done < bytes) {
        ssize_t n = pwrite(fd_, static_cast<const uint8_t*>(buffer) + done, bytes - done,
                           off_t(position + done));
        if (n > 0) {
            done += uint32_t(n);
        } else if (n == 0 || errno != EINTR) {
            return Failed(n == 0 ? EIO : errno);
        }
    }
    return 1;
}

int File::Seek(uint64_t position) {
    if (fd_ < 0 || position > uint64_t(INT64_MAX)) return 0;
    return lseek(fd_, off_t(position), SEEK_SET) >= 0;
}

int File::Position(uint64_t* position) const {
    off_t at = fd_ >= 0 ? lseek(fd_, 0, SEEK_CUR) : -1;
    if (at < 0) return 0;
    *position = uint64_t(at);
    return 1;
}

int File::Size(uint64_t* size) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
    *size = uint64_t(st.st_size);
    return 1;
}

int File::CutHere() {
    uint64_t at = 0;
    if (!Position(&at)) return 0;
    return ftruncate(fd_, off_t(at)) == 0 ? 1 : Failed();
}

int File::Sync() { return fd_ >= 0 && fsync(fd_) == 0 ? 1 : Failed(); }

void File::ReserveSpace(uint64_t offset, uint64_t bytes) {
    // tmpfs has no extents to keep together: there the reserve would only zero every page ahead
    // of the write that fills it, a second pass over the memory.
    struct statfs fs;
    if (fd_ < 0 || bytes == 0 || (fstatfs(fd_, &fs) == 0 && fs.f_type == TMPFS_MAGIC)) return;
    fallocate(fd_, FALLOC_FL_KEEP_SIZE, off_t(offset), off_t(bytes));
}

void File::StartWriteback(uint64_t offset, uint64_t bytes) {
    if (fd_ >= 0 && bytes > 0)
        sync_file_range(fd_, off_t(offset), off_t(bytes), SYNC_FILE_RANGE_WRITE);
}

void File::WaitForWriteback(uint64_t offset, uint64_t bytes) {
    constexpr unsigned kWriteAndWait =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    if (fd_ >= 0 && bytes > 0) sync_file_range(fd_, off_t(offset), off_t(bytes), kWriteAndWait);
}

int File::Identity(uint64_t* device, uint64_t* inode) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return 0;
    *device = uint64_t(st.st_dev);
    *inode = uint64_t(st.st_ino);
    return 1;
}

int File::Stamp(FileStamp* stamp) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return Failed();
    StampOf(st, stamp);
    return 1;
}

int File::Owner(uint32_t* uid, uint32_t* mode) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return Failed();
    *uid = uint32_t(st.st_uid);
    *mode = uint32_t(st.st_mode);
    return 1;
}

int File::LinkAs(const char* path) const {
    if (fd_ < 0 || path == nullptr) return Failed(EINVAL);
    // Naming an unnamed file by its descriptor needs a privilege; its /proc entry does not.
    if (linkat(fd_, "", AT_FDCWD, path, AT_EMPTY_PATH) == 0) return 1;
    if (errno == EEXIST) return Failed();
    const std::string self = "/proc/self/fd/" + std::to_string(fd_);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path, AT_SYMLINK_FOLLOW) == 0 ? 1 : Failed();
}

void File::Close() {
    if (fd_ < 0) return;
    Registry().Close(fd_);
    fd_ = -1;
}

int LockHolderOf(const char* path) {
    // Asked after a failure: the cause of that failure stays the last error.
    const int failure = lastError;
    const int fd = OpenDescriptor(path, O_RDONLY);
    lastError = failure;
    if (fd < 0) return 0;
    // A write lock over every record conflicts with each of them: the first is reported.
    struct flock probe {};
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    probe.l_start = kHolderRecords;
    probe.l_len = kHolderSpan;
    const bool found = fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
    close(fd);
    return found ? int(probe.l_start - kHolderRecords) : 0;
}

int StampOfPath(const char* path, FileStamp* stamp) {
    struct stat st;
    if (path == nullptr || stat(path, &st) != 0) return Failed();
    StampOf(st, stamp);
    return 1;
}

int IsFolder(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

int LinkPath(const char* existing, const char* added) {
    if (existing == nullptr || added == nullptr) return Failed(EINVAL);
    return link(existing, added) == 0 ? 1 : Failed();
}

int PathExists(const char* path) {
    struct stat st;
    return path != nullptr && stat(path, &st) == 0;
}

int NameTaken(const char* path) {
    struct stat st;
    return path != nullptr && lstat(path, &st) == 0;
}

int MovePath(const char* from, const char* to) {
    if (from == nullptr || to == nullptr) return Failed(EINVAL);
    return rename(from, to) == 0 ? 1 : Failed();
}

int DeletePath(const char* path) {
    if (path == nullptr) return Failed(EINVAL);
    return unlink(path) == 0 ? 1 : Failed();
}

int SameFile(const char* a, const char* b) {
    struct stat sa, sb;
    if (a == nullptr || b == nullptr || stat(a, &sa) != 0 || stat(b, &sb) != 0) return 0;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int SamePath(const char* a, const char* b) {
    struct stat sa, sb;
    if (a == nullptr || b == nullptr) return 0;
    if (stat(a, &sa) == 0 && stat(b, &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
    return std::strcmp(a, b) == 0;
}

int ComparePathsNoCase(const char* a, const char* b) {
    auto lower = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : int(c); };
    const unsigned char* p = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* q = reinterpret_cast<const unsigned char*>(b);
    while (*p != 0 && lower(*p) == lower(*q)) {
        ++p;
        ++q;
    }
    return lower(*p) - lower(*q);
}
