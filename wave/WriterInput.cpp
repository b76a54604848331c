#include "wave/WriterInput.h"

#include "wave/InPlaceChange.h"

WriteOutcome OpenWriterInput(const char* path, bool writable, const FileStamp* expected, File* file,
                             WaveFacts* facts) {
    if (!path) return Outcome(WriteResult::BadRequest);
    if (RecoverInterruptedWrite(path) == Recovery::Failed) return InputFailure(path);
    *file = writable ? File::OpenExclusive(path, true) : File::OpenShared(path);
    if (!file->IsOpen()) return InputFailure(path);
    FileStamp now;
    if (expected && (!file->Stamp(&now) || !(now == *expected)))
        return Outcome(WriteResult::SourceChanged, path);
    return Outcome(ReadWaveFacts(*file, facts), path);
}
