#include "wave/SpanCopy.h"

#include <sys/mman.h>
#include <unistd.h>

int ReadWaveFacts(const char* path, WaveFacts* facts) {
    if (!ReadWaveLayout(path, &facts->format, &facts->dataSize, &facts->dataOffset,
                        &facts->fileSize))
        return 0;
    return facts->SamplesEnd() <= facts->fileSize ? 1 : 0;
}

void PopulatePages(const MappedView& view, uint64_t from, uint64_t bytes) {
    if (!view.Data() || from >= view.Size() || bytes == 0) return;
    const uint64_t page = uint64_t(sysconf(_SC_PAGESIZE));
    const uint64_t start = from - from % page;
    const uint64_t end = std::min(from + bytes, view.Size());
    // Failure (a kernel without MADV_POPULATE_READ) only means the pages fault in one by one.
    madvise(const_cast<uint8_t*>(view.Data()) + start, size_t(end - start), MADV_POPULATE_READ);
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

uint32_t LoadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}
