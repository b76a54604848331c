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
    ReadOnlyFilesystem,  // the file or the output's folder is on a filesystem mounted read-only
    DiskFull,       // no room (or past the file size limit)
    TooLarge,       // the result would pass the 4 GiB of the 32-bit size fields
    FormatsDiffer,  // a join of files whose 16 format bytes differ
    IoFailed,       // any other failure of the system
    OutputExists,   // a file has an output's name and replacing it was not asked for
    VerifyFailed,   // an output read back does not hold the samples that were written
    NeedsNewFiles,  // in place, the metadata of the result cannot be made true; new files can
    ReservedName,   // an output's name has the form of the program's journals or temporaries
    JournalLeft,    // a journal nothing acted on (untrusted, stale, torn) lies where the run's goes
    JournalFailed,  // the run's journal could not be written in its folder (path; error says why)
    Interrupted,    // a signal stopped the write (SIGINT, SIGTERM, SIGHUP)
    Cancelled,      // the user stopped the write before it was complete: nothing was written
};

// What a failed write leaves on disk, so that its message is true of the files.
enum class Aftermath {
    Untouched,  // every file is as it was and no output has its name
    Undoing,    // not committed, but the undo could not be finished: the journal stays, and the
                // next open of pendingPath puts the files back as they were
    Finishing,  // committed, but it could not be finished: the journal stays, and the next open
                // of pendingPath completes the change
    Settling,   // whether the commit reached the disk is unknown: the next open of pendingPath
                // completes or undoes the change
    Complete,   // the change is complete; only confirming it on disk (a folder sync, removing
                // the journal) failed
};

struct WriteOutcome {
    WriteResult result = WriteResult::Written;
    std::string path;  // the file the result concerns (empty when Written)
    Aftermath aftermath = Aftermath::Untouched;
    std::string pendingPath;  // the file whose next open recovers (Undoing, Finishing, Settling)
    int error = 0;  // the system's errno, where the cause alone does not say it (JournalFailed)
    bool Ok() const { return result == WriteResult::Written; }
};

// The outcome `result`, about `path` when it failed.
WriteOutcome Outcome(WriteResult result, const char* path = nullptr);
// The cause of a failed file operation on an input, from its errno.
WriteResult InputCauseOf(int error);
// The outcome of a failed file operation on an input or an output, from LastFileError().
WriteOutcome InputFailure(const char* path);
WriteOutcome OutputFailure(const char* path);
// A journal that could not be written in `folder`, from LastFileError().
WriteOutcome JournalFailure(const std::string& folder);
// A failed copy: the source's fault when it ended early, else the output's.
WriteOutcome CopyFailure(const char* sourcePath, const char* outputPath);
