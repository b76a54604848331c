#include "write/SampleAlignment.h"

namespace {

// A JUNK chunk of `bytes` bytes, header included, just before the data chunk.
ByteEdit JunkBeforeData(const InputFacts& source, uint64_t bytes) {
    const uint64_t at = source.dataOffset - 8;
    return ByteEdit{at, at, ChunkBytes("JUNK", std::vector<uint8_t>(bytes - 8, 0))};
}

// The bytes of a JUNK chunk (header included, at least 8) that move samples written at `dataAt`
// to the offset within a block of `blockBytes` that `sourceAt` has; 0 when none is needed or
// none can do it (an odd distance: chunks take even numbers of bytes).
uint64_t JunkBytesFor(uint64_t sourceAt, uint64_t dataAt, uint64_t blockBytes) {
    const uint64_t gap = (sourceAt % blockBytes + blockBytes - dataAt % blockBytes) % blockBytes;
    if (gap % 2 == 1) return 0;
    return gap > 0 && gap < 8 ? gap + blockBytes : gap;
}

}  // namespace

bool AlignSamples(OutputDraft& draft, uint64_t blockBytes) {
    if (blockBytes == 0 || draft.samples.empty()) return false;
    const uint64_t sourceAt = draft.samples.front().from;
    const auto aligned = [&](uint64_t dataAt) {
        return dataAt % blockBytes == sourceAt % blockBytes;
    };
    uint64_t dataAt = LaidDataOffset(draft);
    if (aligned(dataAt)) return true;
    // A JUNK chunk can make the output need 64-bit sizes and so a ds64 that moves the samples
    // again; the second round starts from there.
    for (int round = 0; round < 2; ++round) {
        const uint64_t junk = JunkBytesFor(sourceAt, dataAt, blockBytes);
        if (junk == 0) return false;
        OutputDraft moved = draft;
        AddEdit(moved, JunkBeforeData(draft.head, junk));
        const uint64_t movedAt = LaidDataOffset(moved);
        if (aligned(movedAt)) {
            draft = std::move(moved);
            return true;
        }
        dataAt = movedAt - junk;
    }
    return false;
}
