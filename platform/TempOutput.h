#pragma once
// A fresh output file written under a temporary name in the output's own folder and put in
// place by a rename only when it is complete and on disk, so that a failed or interrupted write
// never leaves a half-written file under the output's name, and an older file of that name stays
// as it was until the new one replaces it whole.
#include <string>

#include "platform/File.h"

class TempOutput {
public:
    TempOutput() = default;
    // Deletes the temporary file unless it was placed or released.
    ~TempOutput();
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    // Creates ".<name>.XXXXXX" (a unique name; ".mc-XXXXXX" when that would be too long for one
    // name) beside `path`. 1 on success; 0 when the folder is missing or not writable.
    int Create(const char* path);
    File& Handle() { return file_; }
    const std::string& TempPath() const { return tempPath_; }
    // Syncs and closes the file; it stays under its temporary name. 1 on success.
    int Finish();
    // Renames the finished file over the output path (replacing a file there) and syncs the
    // folder. 1 on success; on 0 the temporary file is gone and the path untouched.
    int Place();
    // Finish() then Place().
    int Commit() { return Finish() && Place(); }
    // Leaves the finished temporary file to whoever recorded its name: it is no longer deleted.
    void Release() { tempPath_.clear(); }

private:
    File file_;
    std::string path_;
    std::string tempPath_;
};

// Gives the file at `existing` a second, unique temporary name in the folder of `beside`, so
// that a later rename of it to `beside` cannot fail for another filesystem or a closed folder.
// 1 on success, with the name in *linkPath.
int LinkUnderTemporaryName(const char* existing, const char* beside, std::string* linkPath);

// Syncs the folder that holds `path`, so that a rename or a delete in it is on disk. 1 on success.
int SyncParentFolder(const char* path);

