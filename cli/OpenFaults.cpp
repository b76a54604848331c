#include "cli/OpenFaults.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/File.h"

namespace fs = std::filesystem;

std::string InUseText(const std::string& path) {
    const int holder = LockHolderOf(path.c_str());
    if (holder == 0) return "is in use by another program";
    return "is in use by another marrowcleft (pid " + std::to_string(holder) + ")";
}

std::string CannotOpenText(const std::string& path) {
    const int error = LastFileError();
    std::error_code failure;
    const fs::file_status status = fs::status(path, failure);
    if (failure == std::errc::no_such_file_or_directory || failure == std::errc::not_a_directory)
        return "does not exist";
    if (failure) return "cannot be reached (" + failure.message() + ")";
    if (fs::is_directory(status)) return "is a folder";
    if (!fs::is_regular_file(status)) return "is not a regular file (a pipe or a device)";
    switch (error) {
    case EBUSY: return InUseText(path);
    case EACCES:
    case EPERM: return "cannot be read (permission denied)";
    default: return std::string("cannot be opened (") + std::strerror(error) + ")";
    }
}
