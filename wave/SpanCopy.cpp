#include "wave/SpanCopy.h"

#include <cerrno>

namespace {

// 1 when the bytes from `at` to the end of the file are whole chunks: ids of printable ASCII,
// each ending (with its pad byte) where the next begins, the last at the end of the file.
bool WholeChunksFrom(const File& file, uint64_t at, uint64_t fileSize) {
    for (int chunks = 0; at < fileSize && chunks < 4096; ++chunks) {
        uint8_t header[8];
        if (fileSize - at < 8 || !file.ReadAt(at, header, 8)) return false;
        for (int i = 0; i < 4; ++i) {
            if (header[i] < 0x20 || header[i] > 0x7E) return false;
        }
        const uint64_t size = LoadLittle32(header + 4);
        at += 8 + size + (size & 1);
    }
    return at == fileSize || at == fileSize + 1;  // the last pad byte may be missing
}

}  // namespace

WriteResult ReadWaveFacts(const File& file, WaveFacts* facts) {
    WaveInfo info;
    switch (ReadWaveInfoOf(file, &info)) {
        case WaveReadResult::Read: break;
        case WaveReadResult::BadDs64: return WriteResult::SourceDamaged;
        default: return WriteResult::NotWave;
    }
    // A RIFF data size of 0 before more bytes is a recorder's unfinished file, unless those
    // bytes are whole chunks: then the data chunk is simply empty (a part of no frames).
    const bool empty = info.damage == DataDamage::SizeZero &&
                       WholeChunksFrom(file, info.dataOffset, info.fileSize);
    if (empty) info.dataSize = 0;
    else if (info.damage != DataDamage::None) return WriteResult::SourceDamaged;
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

WriteResult InputCause(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return WriteResult::SourceMissing;
    case EBUSY: return WriteResult::SourceInUse;
    case EINVAL: return WriteResult::NotWave;  // not a regular file
    case ENODATA: return WriteResult::SourceChanged;
    case EACCES:
    case EPERM:
    case EROFS: return WriteResult::NotPermitted;
    default: return WriteResult::IoFailed;
    }
}

WriteResult OutputCause(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return WriteResult::FolderMissing;
    case EBUSY: return WriteResult::OutputInUse;
    case EISDIR:
    case EINVAL: return WriteResult::BadRequest;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return WriteResult::DiskFull;  // EFBIG: past the file size limit
    // EXDEV: another filesystem than the file that would have to move there.
    case EACCES:
    case EPERM:
    case EROFS:
    case EXDEV: return WriteResult::NotPermitted;
    default: return WriteResult::IoFailed;
    }
}

}  // namespace

WriteOutcome InputFailure(const char* path) { return Outcome(InputCause(LastFileError()), path); }

WriteOutcome OutputFailure(const char* path) { return Outcome(OutputCause(LastFileError()), path); }

WriteOutcome CopyFailure(const char* sourcePath, const char* outputPath) {
    return LastFileError() == ENODATA ? Outcome(WriteResult::SourceChanged, sourcePath)
                                      : OutputFailure(outputPath);
}
