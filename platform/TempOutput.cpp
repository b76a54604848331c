#include "platform/TempOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>

namespace {

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    char text[16];
    const unsigned value = static_cast<unsigned>(random() ^ (counter++ * 2654435761u)) & 0xffffff;
    std::snprintf(text, sizeof text, "%06x", value);
    return text;
}

// Reserves a name nobody else holds (O_EXCL); the mode follows the umask like any new file.
int ReserveUniqueName(const std::string& folder, const std::string& name, std::string* tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string candidate = folder + "/." + name + "." + UniqueSuffix();
        // A very long output name still gets a temporary name that fits a path buffer.
        if (candidate.size() > kMaxPathChars) candidate = folder + "/." + UniqueSuffix();
        const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            *tempPath = candidate;
            return 1;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

}  // namespace

TempOutput::~TempOutput() {
    if (tempPath_.empty()) return;
    file_.Close();
    DeletePath(tempPath_.c_str());
}

int TempOutput::Create(const char* path) {
    path_ = path;
    if (!ReserveUniqueName(FolderOf(path_), NameOf(path_), &tempPath_)) return 0;
    file_ = File::CreateAlways(tempPath_.c_str());
    return file_.IsOpen() ? 1 : 0;
}

int TempOutput::Commit() {
    if (!file_.IsOpen() || !file_.Sync()) return 0;
    file_.Close();
    if (!MovePath(tempPath_.c_str(), path_.c_str())) return 0;
    tempPath_.clear();
    return SyncParentFolder(path_.c_str());
}

int SyncParentFolder(const char* path) {
    const int fd = open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int ok = fsync(fd) == 0;
    close(fd);
    return ok ? 1 : 0;
}
