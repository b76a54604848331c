// Feeds arbitrary bytes to the header reader. Besides crashes and sanitizer reports, a found
// layout must point at a real "data" chunk header inside the input, and the 64-bit reader, of
// which it is the narrowing, must read the input as a RIFF file.
#include <cstdlib>
#include <cstring>

#include "wave/WaveInfo.h"
#include "wave/WaveLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveFormat format;
    uint32_t dataSize = 0, dataOffset = 0;
    if (!ReadWaveLayoutFromMemory(data, size, &format, &dataSize, &dataOffset)) return 0;
    if (dataOffset < 28 || dataOffset > size) abort();
    const uint8_t* header = data + dataOffset - 8;
    uint32_t stored = uint32_t(header[4]) | uint32_t(header[5]) << 8 |
                      uint32_t(header[6]) << 16 | uint32_t(header[7]) << 24;
    if (memcmp(header, "data", 4) != 0 || stored != dataSize) abort();
    WaveInfo info;
    if (ReadWaveInfoFromMemory(data, size, &info) != WaveReadResult::Read ||
        info.container != Container::Riff)
        abort();
    return 0;
}
