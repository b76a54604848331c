#include "wave/SpanCopy.h"

int ReadWaveFacts(const char* path, WaveFacts* facts) {
    if (!ReadWaveLayout(path, &facts->format, &facts->dataSize, &facts->dataOffset,
                        &facts->fileSize))
        return 0;
    return facts->SamplesEnd() <= facts->fileSize ? 1 : 0;
}

int CopyBytes(const MappedView& view, uint64_t from, uint32_t bytes, File& out, uint64_t to) {
    if (bytes == 0) return 1;
    if (from > view.Size() || bytes > view.Size() - from) return 0;
    return out.WriteAt(to, view.Data() + from, bytes);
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
