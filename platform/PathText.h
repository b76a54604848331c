#pragma once
// Path strings as the dialogs and the open flow take them apart. Paths are UTF-8 bytes with
// '/' between folders. Any thread.
#include <string>

// The part of a path up to and including its last '/'; "" when it has none.
std::string FolderOf(const std::string& path);
// The part after the last '/'; the whole path when it has none.
std::string NameOf(const std::string& path);
// 1 when the text after the path's last dot is ".wav" in any ASCII case. The last dot may lie
// in the folder part: the path then does not end in ".wav".
int EndsInWav(const char* path);
// Copies `path` into a path buffer of kPathBufferBytes, cut to kMaxPathChars bytes.
void CopyPath(char* buffer, const std::string& path);
