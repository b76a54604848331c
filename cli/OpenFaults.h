#pragma once
// Why a file could not be opened, as the user reads it: each cause in its own words.
#include <string>

// "is in use by another marrowcleft (pid N)" when the holder has recorded itself, else "is in
// use by another program". Asked just after an open was refused for the file.
std::string InUseText(const std::string& path);

// Why the read of `path` could not open it, just after it failed: "does not exist", "is a
// folder", "is not a regular file (a pipe or a device)", "cannot be read (permission denied)",
// the in-use text, or the system's words for LastFileError().
std::string CannotOpenText(const std::string& path);
