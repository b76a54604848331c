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

// A filesystem that refuses the change: read-only, not ours to write, or another filesystem
// than the file that would have to move there.
bool NotPermitted(int error) {
    return error == EACCES || error == EPERM || error == EROFS || error == EXDEV;
}

}  // namespace

WriteOutcome InputFailure(const char* path) {
    const int error = LastFileError();
    WriteResult result = WriteResult::IoFailed;
    if (error == ENOENT || error == ENOTDIR) result = WriteResult::SourceMissing;
    else if (error == EBUSY) result = WriteResult::SourceInUse;
    else if (error == EINVAL) result = WriteResult::NotWave;
    else if (error == ENODATA) result = WriteResult::SourceChanged;
    else if (NotPermitted(error)) result = WriteResult::NotPermitted;
    return Outcome(result, path);
}

WriteOutcome OutputFailure(const char* path) {
    const int error = LastFileError();
    WriteResult result = WriteResult::IoFailed;
    if (error == ENOENT || error == ENOTDIR) result = WriteResult::FolderMissing;
    else if (error == EBUSY) result = WriteResult::OutputInUse;
    else if (error == EISDIR || error == EINVAL) result = WriteResult::BadRequest;
    else if (error == ENOSPC || error == EDQUOT || error == EFBIG) result = WriteResult::DiskFull;
    else if (NotPermitted(error)) result = WriteResult::NotPermitted;
    return Outcome(result, path);
}

WriteOutcome CopyFailure(const char* sourcePath, const char* outputPath) {
    return LastFileError() == ENODATA ? Outcome(WriteResult::SourceChanged, sourcePath)
                                      : OutputFailure(outputPath);
}
