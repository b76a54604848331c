#pragma once
// A fresh output file written under a temporary name in the output's own folder and put in
// place by a rename only when it is complete and on disk, so that a failed or interrupted write
// never leaves a half-written file under the output's name, and an older file of that name stays
// as it was until the new one replaces it whole.
//
// Calling sequence: the run picks the temporary name (NewTemporaryName) and writes it into its
// journal; Create() makes the file there; Handle() is written; Finish() syncs it; then either
// Release() leaves it to the journal (which renames it over the output, now or at the
// recovery), or the destructor removes it. Until one of those, a signal that ends the process
// removes it too (platform/Interrupts.h).
#include <string>

#include "platform/File.h"
#include "platform/Interrupts.h"

class TempOutput {
public:
    TempOutput() = default;
    // Deletes the temporary file unless it was placed or released.
    ~TempOutput();
    TempOutput(const TempOutput&) = delete;
    TempOutput& operator=(const TempOutput&) = delete;

    // Creates `tempPath` (never an existing file). 1 on success; 0 when the folder is missing or
    // not writable, or the name is taken.
    int Create(const std::string& tempPath);
    File& Handle() { return file_; }
    const std::string& TempPath() const { return tempPath_; }
    // Syncs and closes the file; it stays under its temporary name. 1 on success.
    int Finish();
    // Leaves the finished temporary file to whoever recorded its name: it is no longer deleted.
    void Release();

private:
    File file_;
    std::string tempPath_;
    ArmedTemporary armed_;
};

// The path of a new temporary name (NewTemporaryName) beside `path`.
std::string TemporaryPathBeside(const std::string& path);

// Gives the file at `existing` the second name `linkPath` (a planned temporary name in the
// folder it will be renamed in, so that the rename cannot fail for another filesystem or a
// closed folder), synced with its folder. 1 on success.
int LinkUnderTemporaryName(const char* existing, const std::string& linkPath);

// Syncs the folder that holds `path`, so that a rename or a delete in it is on disk. 1 on success.
int SyncParentFolder(const char* path);
