#include "cli/WriteCauses.h"

#include "cli/Errors.h"

const char* WriteCauseText(WriteResult result) {
    switch (result) {
    case WriteResult::Written: return "written";
    case WriteResult::SourceMissing: return "does not exist";
    case WriteResult::NotWave: return "not a wave file (or not a regular file)";
    case WriteResult::SourceDamaged:
        return "its data chunk claims more bytes than the file holds; repair it first";
    case WriteResult::SourceChanged: return "changed while it was being read";
    case WriteResult::SourceInUse: return "is in use by another program";
    case WriteResult::OutputInUse: return "is in use by another program";
    case WriteResult::OutputExists: return "exists; --force replaces it";
    case WriteResult::VerifyFailed:
        return "read back, it does not hold the samples that were written";
    case WriteResult::OutputIsInput: return "is a source of this run; refused";
    case WriteResult::BadRequest: return "the request does not fit this file";
    case WriteResult::FolderMissing: return "its folder does not exist";
    case WriteResult::NotPermitted: return "not permitted (a read-only folder or file)";
    case WriteResult::DiskFull: return "no room left on the disk";
    case WriteResult::TooLarge: return "the result would pass the 4 GiB of 32-bit sizes";
    case WriteResult::FormatsDiffer: return "its format differs from the first file's";
    case WriteResult::IoFailed: return "a read or write failed";
    case WriteResult::NeedsNewFiles:
        return "its fixed metadata cannot be written in place (chunks before the samples "
               "would change size, or the file would need a new ds64 chunk); write new files "
               "(without --in-place), or keep them as they are with --verbatim";
    case WriteResult::Cancelled: return "cancelled";
    }
    return "the write failed";
}

int FailOnWrite(const WriteOutcome& outcome, const std::string& fallbackPath,
                std::string_view afterwards) {
    const std::string& path = outcome.path.empty() ? fallbackPath : outcome.path;
    return FailOn(kExitFailure, path,
                  std::string(WriteCauseText(outcome.result)) + "; " + std::string(afterwards));
}
