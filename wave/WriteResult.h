#pragma once
// What a divide or a join came to, with the cause when it failed and the file it concerns, so
// that the window can tell the user which file and why.
#include <string>

enum class WriteResult {
    Written,        // every output complete (and an in-place change committed)
    SourceMissing,  // an input does not exist
    NotWave,        // an input is not a wave file (or not a regular file)
    SourceDamaged,  // an input's data chunk claims more bytes than the file holds
    SourceChanged,  // an input is not the file that was opened, or shrank during the write
    SourceInUse,    // another open (this program or another process) holds an input
    OutputInUse,    // another open holds an output's file
    OutputIsInput,  // an output is one of the inputs, under any spelling
    BadRequest,     // frames backwards or past the samples, an output that is a folder, ...
    FolderMissing,  // an output's folder does not exist
    NotPermitted,   // a read-only folder or file, or a filesystem that refuses the change
    DiskFull,       // no room (or past the file size limit)
    TooLarge,       // the result would pass the 4 GiB of the 32-bit size fields
    FormatsDiffer,  // a join of files whose 16 format bytes differ
    IoFailed,       // any other failure of the system
    OutputExists,   // a file has an output's name and replacing it was not asked for
    VerifyFailed,   // an output read back does not hold the samples that were written
    NeedsNewFiles,  // in place, the metadata of the result cannot be made true; new files can
    Cancelled,      // the user stopped the write before it was complete: nothing was written
};

struct WriteOutcome {
    WriteResult result = WriteResult::Written;
    std::string path;  // the file the result concerns (empty when Written)
    bool Ok() const { return result == WriteResult::Written; }
};
