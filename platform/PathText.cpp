#include "platform/PathText.h"

#include <cstdio>
#include <cstring>

#include "platform/File.h"

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

std::string FolderToOpen(const std::string& path) {
    const std::string folder = FolderOf(path);
    return folder.empty() ? std::string(".") : folder;
}

int EndsInWav(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot && ComparePathsNoCase(dot, ".wav") == 0;
}

size_t PathCharacters(const std::string& path) {
    size_t characters = 0;
    size_t pending = 0;  // continuation bytes still expected by the last lead byte
    for (unsigned char byte : path) {
        const bool continues = (byte & 0xC0) == 0x80;
        if (continues && pending > 0) {
            --pending;
            continue;
        }
        ++characters;
        pending = byte >= 0xF0 ? 3 : byte >= 0xE0 ? 2 : byte >= 0xC0 ? 1 : 0;
    }
    return characters;
}

int PathFits(const std::string& path) {
    // A character as counted takes four bytes at most, so the buffer holds any path that fits.
    return PathCharacters(path) <= kMaxPathChars;
}

void CopyPath(char* buffer, const std::string& path) {
    std::snprintf(buffer, kPathBufferBytes, "%s", path.c_str());
}
