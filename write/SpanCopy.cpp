#include "write/SpanCopy.h"

#include <cerrno>

WriteResult ReadWaveFacts(const File& file, WaveFacts* facts) {
    WaveInfo info;
    switch (ReadWaveInfoOf(file, &info)) {
        case WaveReadResult::Read: break;
        case WaveReadResult::BadDs64: return WriteResult::SourceDamaged;
        default: return WriteResult::NotWave;
    }
    if (info.damage != DataDamage::None) return WriteResult::SourceDamaged;
    facts->format = info.format;
    facts->container = info.container;
    facts->dataSize = info.dataSize;
    facts->dataOffset = info.dataOffset;
    facts->fileSize = info.fileSize;
    const bool padded = info.chunks[info.dataChunk].padded;
    facts->trailingFrom = info.dataOffset + info.dataSize + (padded ? 1 : 0);
    const ChunkInfo& lead = info.chunks.front();
    std::copy(lead.id, lead.id + 4, facts->leadId);
    facts->leadBody = lead.offset == 12 ? lead.size : 0;
    return WriteResult::Written;
}

namespace {

}  // namespace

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

WriteOutcome InputFailure(const char* path) { return Outcome(InputCauseOf(LastFileError()), path); }

WriteOutcome OutputFailure(const char* path) { return Outcome(OutputCause(LastFileError()), path); }

WriteOutcome CopyFailure(const char* sourcePath, const char* outputPath) {
    return LastFileError() == ENODATA ? Outcome(WriteResult::SourceChanged, sourcePath)
                                      : OutputFailure(outputPath);
}
