#include "write/TempOutput.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/PathText.h"
#include "write/ReservedNames.h"

TempOutput::~TempOutput() {
    if (tempPath_.empty()) return;
    file_.Close();
    DeletePath(tempPath_.c_str());
}

int TempOutput::Create(const std::string& tempPath) {
    // Armed before it exists: a signal between the two finds nothing to remove.
    armed_.Arm(tempPath);
    file_ = File::CreateNew(tempPath.c_str());
    if (!file_.IsOpen()) {
        armed_.Disarm();
        return 0;
    }
    tempPath_ = tempPath;
    return 1;
}

int TempOutput::Finish() {
    if (!file_.IsOpen() || !file_.Sync()) return 0;
    file_.Close();
    return 1;
}

void TempOutput::Release() {
    armed_.Disarm();
    tempPath_.clear();
}

std::string TemporaryPathBeside(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder + NewTemporaryName(folder, NameOf(path));
}

int LinkUnderTemporaryName(const char* existing, const std::string& linkPath) {
    return LinkPath(existing, linkPath.c_str()) && SyncParentFolder(linkPath.c_str());
}

int SyncParentFolder(const char* path) {
    const int fd = open(FolderToOpen(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return 0;
    const int ok = fsync(fd) == 0;
    close(fd);
    return ok ? 1 : 0;
}
