#include "platform/Folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/File.h"

namespace {

int Failed() { return RecordFileError(errno); }

}  // namespace

Folder::~Folder() {
    if (fd_ >= 0) close(fd_);
}

Folder::Folder(Folder&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

Folder& Folder::operator=(Folder&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

Folder Folder::Open(const std::string& path) {
    Folder folder;
    folder.fd_ = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder.fd_ < 0) Failed();
    return folder;
}

int Folder::Identity(uint64_t* device, uint64_t* inode) const {
    struct stat st;
    if (fd_ < 0 || fstat(fd_, &st) != 0) return Failed();
    *device = uint64_t(st.st_dev);
    *inode = uint64_t(st.st_ino);
    return 1;
}

namespace {

int LookAt(int folder, const char* name, NameEntry* entry, bool follow) {
    struct stat st;
    *entry = NameEntry{};
    if (fstatat(folder, name, &st, follow ? 0 : AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? 1 : Failed();
    entry->exists = true;
    entry->regular = S_ISREG(st.st_mode);
    entry->owner = uint32_t(st.st_uid);
    entry->device = uint64_t(st.st_dev);
    entry->inode = uint64_t(st.st_ino);
    return 1;
}

}  // namespace

int Folder::Look(const std::string& name, NameEntry* entry, bool follow) const {
    return LookAt(fd_, name.c_str(), entry, follow);
}

int LookAtPath(const std::string& path, NameEntry* entry) {
    return LookAt(AT_FDCWD, path.c_str(), entry, false);
}

int Folder::Rename(const std::string& from, const Folder& target, const std::string& to) const {
    return renameat(fd_, from.c_str(), target.fd_, to.c_str()) == 0 ? 1 : Failed();
}

int Folder::Remove(const std::string& name) const {
    return unlinkat(fd_, name.c_str(), 0) == 0 ? 1 : Failed();
}

int Folder::Sync() const { return fd_ >= 0 && fsync(fd_) == 0 ? 1 : Failed(); }

std::vector<std::string> Folder::Names() const {
    std::vector<std::string> names;
    const int fd = fd_ >= 0 ? dup(fd_) : -1;
    DIR* dir = fd >= 0 ? fdopendir(fd) : nullptr;
    if (!dir) {
        if (fd >= 0) close(fd);
        return names;
    }
    rewinddir(dir);
    while (const dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..") names.push_back(name);
    }
    closedir(dir);
    return names;
}

bool IsOwnFile(const NameEntry& entry) {
    return entry.exists && entry.regular && entry.owner == geteuid();
}
