#include "write/WriterInput.h"

#include "write/InPlaceChange.h"

WriteOutcome OpenWriterInput(const char* path, bool writable, const FileStamp* expected, File* file,
                             InputFacts* facts) {
    if (!path) return Outcome(WriteResult::BadRequest);
    const RecoveryReport recovered = RecoverInterruptedWrite(path);
    if (recovered.Blocks()) {
        RecordFileError(recovered.finding.error);
        return recovered.result == Recovery::InUse ? Outcome(WriteResult::SourceInUse, path)
                                                   : InputFailure(path);
    }
    // A journal nothing acted on may be that of a change under way: the file is not changed.
    if (writable && recovered.LeftAlone())
        return Outcome(WriteResult::JournalLeft, recovered.journalPath.c_str());
    *file = writable ? File::OpenExclusive(path, true) : File::OpenShared(path);
    if (!file->IsOpen()) return InputFailure(path);
    FileStamp now;
    if (expected && (!file->Stamp(&now) || !(now == *expected)))
        return Outcome(WriteResult::SourceChanged, path);
    return Outcome(ReadInputFacts(*file, facts), path);
}
