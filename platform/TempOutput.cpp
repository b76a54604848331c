#include "platform/TempOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <functional>
#include <random>

#include "platform/PathText.h"

namespace {

std::string UniqueSuffix() {
    static std::atomic<unsigned> counter{0};
    static thread_local std::mt19937 random{std::random_device{}()};
    char text[16];
    const unsigned value = static_cast<unsigned>(random() ^ (counter++ * 2654435761u)) & 0xffffff;
    std::snprintf(text, sizeof text, "%06x", value);
    return text;
}

// Finds a name nobody else holds in `folder` (FolderOf: "" or ending in '/'): `make` creates it
// and fails with EEXIST when it is taken.
int ReserveUniqueName(const std::string& folder, const std::string& name,
                      const std::function<bool(const std::string&)>& make, std::string* tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string hidden = "." + name + "." + UniqueSuffix();
        // A long output name still gets a temporary name that fits one name and a path buffer.
        if (hidden.size() > NAME_MAX || !PathFits(folder + hidden))
            hidden = ".mc-" + UniqueSuffix();
        const std::string candidate = folder + hidden;
        if (make(candidate)) {
            *tempPath = candidate;
            return 1;
        }
        if (errno != EEXIST) return 0;
    }
    return 0;
}

// Creates the file (O_EXCL); the mode follows the umask like any new file.
bool CreateExclusive(const std::string& candidate) {
    const int fd = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return RecordFileError();
    close(fd);
    return true;
}

}  // namespace

TempOutput::~TempOutput() {
    if (tempPath_.empty()) return;
    file_.Close();
    DeletePath(tempPath_.c_str());
}

int TempOutput::Create(const char* path) {
    path_ = path;
    if (!ReserveUniqueName(FolderOf(path_), NameOf(path_), CreateExclusive, &tempPath_))
        return 0;
    file_ = File::CreateAlways(tempPath_.c_str());
    return file_.IsOpen() ? 1 : 0;
}

int TempOutput::Finish() {
    if (!file_.IsOpen() || !file_.Sync()) return 0;
    file_.Close();
    return 1;
}

int TempOutput::Place() {
    if (tempPath_.empty() || !MovePath(tempPath_.c_str(), path_.c_str())) return 0;
    tempPath_.clear();
    return SyncParentFolder(path_.c_str());
}

int LinkUnderTemporaryName(const char* existing, const char* beside, std::string* linkPath) {
    const std::string target = beside;
    const auto link = [&](const std::string& candidate) {
        return LinkPath(existing, candidate.c_str()) == 1;
    };
    if (!ReserveUniqueName(FolderOf(target), NameOf(target), link, linkPath)) return 0;
    return SyncParentFolder(linkPath->c_str());
}

int SyncParentFolder(const char* path) {
    const int fd = open(FolderToOpen(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int ok = fsync(fd) == 0;
    close(fd);
    return ok ? 1 : 0;
}
