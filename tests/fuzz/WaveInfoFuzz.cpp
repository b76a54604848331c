// Feeds arbitrary bytes to the 64-bit layout reader. Besides crashes and sanitizer reports, a
// read layout must describe the input: chunks in file order inside it, the fmt and data chunks
// where the fields point, samples that the input holds, and for RIFF the same data chunk that
// the 32-bit reader finds.
#include <cstdlib>
#include <cstring>

#include "wave/WaveInfo.h"
#include "wave/WaveLayout.h"

namespace {

void Check(bool holds) {
    if (!holds) abort();
}

void CheckChunks(const WaveInfo& info, uint64_t size) {
    Check(!info.chunks.empty() && info.fmtChunk < info.dataChunk &&
          info.dataChunk < info.chunks.size());
    uint64_t next = 12;
    for (size_t i = 0; i < info.chunks.size(); ++i) {
        const ChunkInfo& chunk = info.chunks[i];
        Check(chunk.offset == next && chunk.offset + 8 <= size);
        bool last = i + 1 == info.chunks.size();
        if (!last) {
            Check(chunk.size <= size - chunk.offset - 8);
            next = chunk.offset + 8 + chunk.size + (chunk.padded ? 1 : 0);
        }
        Check(!chunk.padded || chunk.size % 2 == 1);
    }
    Check(memcmp(info.chunks[info.fmtChunk].id, "fmt ", 4) == 0);
    Check(memcmp(info.chunks[info.dataChunk].id, "data", 4) == 0);
    Check(info.container == Container::Riff || memcmp(info.chunks[0].id, "ds64", 4) == 0);
}

void CheckSamples(const WaveInfo& info, uint64_t size) {
    Check(info.fileSize == size);
    Check(info.dataOffset == info.chunks[info.dataChunk].offset + 8 && info.dataOffset <= size);
    Check(info.dataSize == info.chunks[info.dataChunk].size);
    Check(info.dataBytes <= size - info.dataOffset);
    if (info.damage == DataDamage::None) {
        Check(info.dataBytes == info.dataSize);
    } else {
        Check(info.dataChunk + 1 == info.chunks.size());
        if (info.format.nBlockAlign != 0) Check(info.dataBytes % info.format.nBlockAlign == 0);
    }
    Check(info.fmtBody.size() >= 16 && info.fmtBody.size() == info.chunks[info.fmtChunk].size);
    const uint8_t* body = info.fmtBody.data();
    Check(info.format.nChannels == (body[2] | body[3] << 8) &&
          info.format.nBlockAlign == (body[12] | body[13] << 8));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WaveInfo info;
    if (ReadWaveInfoFromMemory(data, size, &info) != WaveReadResult::Read) return 0;
    CheckChunks(info, size);
    CheckSamples(info, size);
    Check(info.hasDs64 == (info.container != Container::Riff));

    // The 32-bit reader is the same walk narrowed to RIFF: it finds what this one finds.
    if (info.container != Container::Riff) return 0;
    WaveFormat format;
    uint32_t dataSize = 0, dataOffset = 0;
    Check(ReadWaveLayoutFromMemory(data, size, &format, &dataSize, &dataOffset) == 1);
    Check(dataOffset == info.dataOffset && dataSize == info.dataSize);
    Check(memcmp(&format, &info.format, sizeof format) == 0);
    return 0;
}
