#include "cli/WriteCauses.h"

#include <cstring>

#include "cli/Errors.h"
#include "cli/OpenFaults.h"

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
    case WriteResult::ReadOnlyFilesystem: return "is on a read-only filesystem";
    case WriteResult::DiskFull: return "no room left on the disk";
    case WriteResult::TooLarge: return "the result would pass the 4 GiB of 32-bit sizes";
    case WriteResult::FormatsDiffer: return "its format differs from the first file's";
    case WriteResult::IoFailed: return "a read or write failed";
    case WriteResult::NeedsNewFiles:
        return "its fixed metadata cannot be written in place (chunks before the samples "
               "would change size, or the file would need a new ds64 chunk); write new files "
               "(without --in-place), or keep them as they are with --verbatim";
    case WriteResult::ReservedName:
        return "is a name marrowcleft keeps for its journals and temporary files; refused";
    case WriteResult::JournalLeft:
        return "is a journal that was left as it is (not this program's, or not matching its "
               "file); move it away to write";
    case WriteResult::JournalFailed: return "the journal of the write could not be written there";
    case WriteResult::Interrupted: return "interrupted by a signal";
    case WriteResult::Cancelled: return "cancelled";
    }
    return "the write failed";
}

namespace {

// What the files are after the failure, when it came once the write had begun.
std::string AftermathText(const WriteOutcome& outcome, std::string_view untouched) {
    const std::string pending = outcome.pendingPath;
    switch (outcome.aftermath) {
    case Aftermath::Untouched: return std::string(untouched);
    case Aftermath::Undoing:
        return "not everything could be undone yet: the next use of " + pending +
               " (marrowcleft-cli info " + pending + ") puts it back as it was";
    case Aftermath::Finishing:
        return "the change is committed and the next use of " + pending +
               " (marrowcleft-cli info " + pending + ") completes it; do not run it again";
    case Aftermath::Settling:
        return "the next use of " + pending + " (marrowcleft-cli info " + pending +
               ") completes the change or undoes it";
    case Aftermath::Complete:
        return "the change is complete, but it could not be confirmed on disk; do not run it "
               "again";
    }
    return std::string(untouched);
}

}  // namespace

int FailOnWrite(const WriteOutcome& outcome, const std::string& fallbackPath,
                std::string_view afterwards) {
    const std::string& path = outcome.path.empty() ? fallbackPath : outcome.path;
    const bool inUse = outcome.result == WriteResult::SourceInUse ||
                       outcome.result == WriteResult::OutputInUse;
    std::string cause = inUse ? InUseText(path) : WriteCauseText(outcome.result);
    if (outcome.error != 0) cause += std::string(" (") + std::strerror(outcome.error) + ")";
    return FailOn(kExitFailure, path, cause + "; " + AftermathText(outcome, afterwards));
}
