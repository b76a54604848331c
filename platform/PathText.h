#pragma once
// Path strings as the dialogs, the open flow and the writers take them apart. Paths are bytes
// (UTF-8 where they are text at all) with '/' between folders. Any thread.
#include <string>

// The part of a path up to and including its last '/'; "" when it has none.
std::string FolderOf(const std::string& path);
// The part after the last '/'; the whole path when it has none.
std::string NameOf(const std::string& path);
// The folder that holds `path`, as a path to open or look at: FolderOf(path), or "." when the
// path has no folder part.
std::string FolderToOpen(const std::string& path);
// 1 when the text after the path's last dot is ".wav" in any ASCII case. The last dot may lie
// in the folder part: the path then does not end in ".wav".
int EndsInWav(const char* path);
// The characters of a path: its bytes that do not continue a UTF-8 sequence. A byte that is
// not UTF-8 counts as a character of its own.
size_t PathCharacters(const std::string& path);
// 1 when `path` has at most kMaxPathChars characters (and so fits a path buffer).
int PathFits(const std::string& path);
// Copies `path` into a path buffer of kPathBufferBytes; the caller has checked PathFits.
void CopyPath(char* buffer, const std::string& path);
