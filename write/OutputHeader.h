#pragma once
// The container of an output and the header bytes that differ from its source's. An output
// that fits in 32-bit sizes is RIFF (an RF64 source's ds64 becomes a zeroed JUNK of the same
// size); a larger one is RF64 (BW64 from BW64) with its 64-bit sizes in a ds64 chunk: the
// source's own, a leading JUNK of at least 28 bytes turned into one, or a new one inserted after
// "WAVE", which moves the rest of the file by 36 bytes. Every other byte is the source's.
#include <cstdint>
#include <vector>

#include "platform/File.h"
#include "write/InputFacts.h"

// Where the pieces of one output lie, as InputFacts says where an input's lie: header bytes,
// `dataBytes` sample bytes, a 0 pad byte when they are odd, then the trailing chunks.
struct OutputLayout {
    uint64_t dataOffset = 0;
    uint64_t dataBytes = 0;
    uint64_t trailingBytes = 0;
    uint64_t DataEnd() const { return dataOffset + dataBytes; }
    uint64_t TrailingAt() const { return DataEnd() + (dataBytes & 1); }
    uint64_t Total() const { return TrailingAt() + trailingBytes; }
};

// Bytes written over the output at `at`.
struct HeaderPatch {
    uint64_t at = 0;
    std::vector<uint8_t> bytes;
};

struct OutputHeader {
    Container container = Container::Riff;
    uint64_t shift = 0;  // bytes inserted after "WAVE": 36 for a new ds64, else 0
    OutputLayout layout;
    std::vector<HeaderPatch> patches;  // positions in the output
};

// The bytes a ds64 chunk inserted after "WAVE" takes, header included.
constexpr uint64_t kInsertedDs64Bytes = 36;

// The header of an output of `source`'s header bytes, `dataBytes` sample bytes and its trailing
// chunks.
OutputHeader PlanOutputHeader(const InputFacts& source, uint64_t dataBytes);

// The bytes the file holds now where `patches` would write (their "before" image).
int ReadPatchedBytes(const File& file, const std::vector<HeaderPatch>& patches,
                     std::vector<HeaderPatch>* before);
// Writes the pad byte (when the data is odd) and the patches. 1 on success.
int WritePadAndHeader(File& out, const OutputLayout& layout,
                      const std::vector<HeaderPatch>& patches);
