#include "wave/WaveLayout.h"

#include <cstring>

#include "platform/File.h"
#include "wave/ByteSource.h"

namespace {

using wave_bytes::ByteSource;
using wave_bytes::FileSource;
using wave_bytes::MemorySource;

// The position after a chunk whose body starts at `body` and holds `size` bytes. A chunk of
// odd size is followed by a pad byte of 0; a writer that left it out is read right as well,
// since a chunk id never begins with 0.
uint64_t NextChunk(ByteSource& source, uint64_t body, uint32_t size) {
    uint64_t next = body + size;
    uint8_t pad = 1;
    if (size % 2 == 1 && source.ReadAt(next, &pad, 1) && pad == 0) next += 1;
    return next;
}

// Walks the chunks from `*position` until one with `id`: on 1, `*position` is its body's
// start and `*size` its size field. Each step moves forward by at least 8 bytes, so the walk
// ends; it fails at the end of the source, and on a chunk header that is cut short.
int FindChunk(ByteSource& source, const char* id, uint64_t* position, uint32_t* size) {
    uint64_t at = *position;
    uint8_t header[8];
    while (source.ReadAt(at, header, 8)) {
        uint32_t chunkSize = LoadLittle32(header + 4);
        if (memcmp(header, id, 4) == 0) {
            *position = at + 8;
            *size = chunkSize;
            return 1;
        }
        at = NextChunk(source, at + 8, chunkSize);
    }
    return 0;
}

int ScanWave(ByteSource& source, WaveFormat* format, uint32_t* dataSize, uint32_t* dataOffset) {
    uint8_t header[12];
    if (!source.ReadAt(0, header, 12)) return 0;
    if (memcmp(header, "RIFF", 4) != 0 || memcmp(header + 8, "WAVE", 4) != 0) return 0;

    uint64_t position = 12;
    uint32_t size = 0;
    if (!FindChunk(source, "fmt ", &position, &size)) return 0;
    // A fmt chunk too short for the 16 format bytes is no wave file: its fields would come from
    // whatever follows it.
    if (size < 16) return 0;
    uint8_t formatBytes[16];
    if (!source.ReadAt(position, formatBytes, 16)) return 0;
    *format = DecodeWaveFormat(formatBytes);

    position = NextChunk(source, position, size);
    if (!FindChunk(source, "data", &position, &size)) return 0;
    *dataSize = size;
    *dataOffset = uint32_t(position);  // below 4 GiB: the source is
    return 1;
}

constexpr uint64_t kMaxWaveBytes = 0xFFFFFFFFu;  // sizes and offsets in the file are 32-bit

}  // namespace

int ReadWaveLayout(const char* path, WaveFormat* format, uint32_t* dataSize, uint32_t* dataOffset,
                   uint32_t* fileSize) {
    File file = File::OpenShared(path);
    return file.IsOpen() ? ReadWaveLayoutOf(file, format, dataSize, dataOffset, fileSize) : 0;
}

int ReadWaveLayoutOf(const File& file, WaveFormat* format, uint32_t* dataSize,
                     uint32_t* dataOffset, uint32_t* fileSize) {
    uint64_t size = 0;
    if (!file.Size(&size) || size > kMaxWaveBytes) return 0;
    if (fileSize != nullptr) *fileSize = uint32_t(size);
    FileSource source(file, size);
    return ScanWave(source, format, dataSize, dataOffset);
}

int ReadWaveLayoutFromMemory(const uint8_t* data, uint64_t bytes, WaveFormat* format,
                             uint32_t* dataSize, uint32_t* dataOffset) {
    if (data == nullptr || bytes > kMaxWaveBytes) return 0;
    MemorySource source(data, bytes);
    return ScanWave(source, format, dataSize, dataOffset);
}

WaveFormat DecodeWaveFormat(const uint8_t* p) {
    const auto le16 = [](const uint8_t* q) { return uint16_t(q[0] | q[1] << 8); };
    WaveFormat format;
    format.wFormatTag = le16(p);
    format.nChannels = le16(p + 2);
    format.nSamplesPerSec = LoadLittle32(p + 4);
    format.nAvgBytesPerSec = LoadLittle32(p + 8);
    format.nBlockAlign = le16(p + 12);
    format.wBitsPerSample = le16(p + 14);
    return format;
}

uint32_t LoadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}
