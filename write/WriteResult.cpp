#include "write/WriteResult.h"

#include <cerrno>

#include "platform/File.h"

WriteResult InputCauseOf(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return WriteResult::SourceMissing;
    case EBUSY: return WriteResult::SourceInUse;
    case EINVAL: return WriteResult::NotWave;  // not a regular file
    case ENODATA: return WriteResult::SourceChanged;
    case EINTR: return WriteResult::Interrupted;
    case EACCES:
    case EPERM: return WriteResult::NotPermitted;
    case EROFS: return WriteResult::ReadOnlyFilesystem;
    default: return WriteResult::IoFailed;
    }
}

namespace {

WriteResult OutputCause(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return WriteResult::FolderMissing;
    case EBUSY: return WriteResult::OutputInUse;
    case EEXIST: return WriteResult::OutputExists;
    case EINTR: return WriteResult::Interrupted;
    case EISDIR:
    case EINVAL: return WriteResult::BadRequest;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteResult::DiskFull;  // EFBIG: past the file size limit
    // EXDEV: another filesystem than the file that would have to move there.
    case EACCES:
    case EPERM:
    case EXDEV: return WriteResult::NotPermitted;
    case EROFS: return WriteResult::ReadOnlyFilesystem;
    default: return WriteResult::IoFailed;
    }
}

}  // namespace

WriteOutcome Outcome(WriteResult result, const char* path) {
    WriteOutcome outcome;
    outcome.result = result;
    if (path && result != WriteResult::Written) outcome.path = path;
    return outcome;
}

WriteOutcome InputFailure(const char* path) { return Outcome(InputCauseOf(LastFileError()), path); }

WriteOutcome OutputFailure(const char* path) { return Outcome(OutputCause(LastFileError()), path); }

WriteOutcome JournalFailure(const std::string& folder) {
    WriteOutcome outcome = Outcome(WriteResult::JournalFailed, folder.c_str());
    outcome.error = LastFileError();
    return outcome;
}

WriteOutcome CopyFailure(const char* sourcePath, const char* outputPath) {
    return LastFileError() == ENODATA ? Outcome(WriteResult::SourceChanged, sourcePath)
                                      : OutputFailure(outputPath);
}
