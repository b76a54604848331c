#include "wave/WaveLayout.h"

#include "platform/File.h"
#include "wave/ByteSource.h"
#include "wave/WaveInfo.h"

namespace {

using wave_bytes::ByteSource;
using wave_bytes::FileSource;
using wave_bytes::MemorySource;

constexpr uint64_t kMaxWaveBytes = 0xFFFFFFFFu;  // sizes and offsets in the file are 32-bit

// The 64-bit reader's walk, narrowed: a RIFF file only, its format as soon as its fmt chunk was
// read, its data chunk as stored.
int ScanWave(ByteSource& source, WaveFormat* format, uint32_t* dataSize, uint32_t* dataOffset) {
    WaveInfo read;
    const WaveReadResult result = WalkWave(source, &read);
    if (read.container != Container::Riff) return 0;
    if (!read.fmtBody.empty()) *format = read.format;
    if (result != WaveReadResult::Read) return 0;
    *dataSize = uint32_t(read.dataSize);
    *dataOffset = uint32_t(read.dataOffset);  // below 4 GiB: the source is
    return 1;
}

}  // namespace

int ReadWaveLayout(const char* path, WaveFormat* format, uint32_t* dataSize, uint32_t* dataOffset,
                   uint32_t* fileSize) {
    const File file = File::OpenShared(path);
    uint64_t size = 0;
    if (!file.IsOpen() || !file.Size(&size) || size > kMaxWaveBytes) return 0;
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
