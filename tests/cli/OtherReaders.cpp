#include "tests/cli/OtherReaders.h"

#include <sndfile.h>

#include <cstdio>
#include <cstdlib>

namespace {

// The first number a shell command prints, or -1. Paths come from the tests' own folders.
int64_t NumberFrom(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return -1;
    char line[128] = {};
    const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
    const int status = pclose(pipe);
    if (!got || status != 0) return -1;
    char* end = nullptr;
    const long long value = std::strtoll(line, &end, 10);
    return end == line ? -1 : value;
}

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

int64_t SoxFrames(const std::string& path) {
    return NumberFrom("soxi -s " + Quoted(path) + " 2>/dev/null");
}

int64_t FfprobeFrames(const std::string& path) {
    return NumberFrom("ffprobe -v error -select_streams a:0 -show_entries stream=duration_ts "
                      "-of default=noprint_wrappers=1:nokey=1 " +
                      Quoted(path) + " 2>/dev/null");
}

int64_t SndfileFrames(const std::string& path) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return -1;
    sf_close(file);
    return info.frames;
}
