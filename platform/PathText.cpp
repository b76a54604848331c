#include "platform/PathText.h"

#include <cstdio>
#include <cstring>

#include "platform/File.h"

std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string NameOf(const std::string& path) { return path.substr(FolderOf(path).size()); }

int EndsInWav(const char* path) {
    const char* dot = std::strrchr(path, '.');
    return dot && ComparePathsNoCase(dot, ".wav") == 0;
}

void CopyPath(char* buffer, const std::string& path) {
    std::snprintf(buffer, kPathBufferBytes, "%s", path.c_str());
}
