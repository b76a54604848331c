#pragma once
// The frames that other programs read in a file: sox, ffprobe and libsndfile, none of which
// shares a line of code with ours. -1 when the program refuses the file.
#include <cstdint>
#include <string>

int64_t SoxFrames(const std::string& path);
int64_t FfprobeFrames(const std::string& path);
int64_t SndfileFrames(const std::string& path);
