#include "wave/SpanCopy.h"

#include <cerrno>

WriteResult ReadWaveFacts(const File& file, WaveFacts* facts) {
    if (!ReadWaveLayoutOf(file, &facts->format, &facts->dataSize, &facts->dataOffset,
                          &facts->fileSize))
        return WriteResult::NotWave;
    if (facts->SamplesEnd() > facts->fileSize) return WriteResult::SourceDamaged;
    uint8_t riff[4], pad = 1;
    if (!file.ReadAt(4, riff, 4)) return WriteResult::NotWave;
    facts->riffField = LoadLittle32(riff);
    facts->trailingFrom = facts->SamplesEnd();
    if (facts->dataSize % 2 == 1 && facts->trailingFrom < facts->fileSize &&
        file.ReadAt(facts->trailingFrom, &pad, 1) && pad == 0)
        facts->trailingFrom += 1;
    return WriteResult::Written;
}

int WritePadAndSizes(File& out, const OutputLayout& layout) {
    const uint8_t zero = 0;
    if (layout.dataBytes % 2 == 1 && !out.WriteAt(layout.DataEnd(), &zero, 1)) return 0;
    return WriteSizeFields(out, layout.dataOffset, static_cast<uint32_t>(layout.dataBytes),
                           static_cast<uint32_t>(layout.Total() - 8));
}

int WriteSizeFields(File& out, uint32_t dataOffset, uint32_t dataSize, uint32_t riffSize) {
    const auto little = [](uint32_t value, uint8_t* bytes) {
        for (int i = 0; i < 4; ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * i));
    };
    uint8_t dataField[4], riffField[4];
    little(dataSize, dataField);
    little(riffSize, riffField);
    if (dataOffset < 12) return 0;
    return out.WriteAt(dataOffset - 4, dataField, 4) && out.WriteAt(4, riffField, 4) ? 1 : 0;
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
