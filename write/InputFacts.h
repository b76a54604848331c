#pragma once
// What a writer knows of one of its inputs, read from its own open handle: the reader's WaveInfo
// narrowed to the spans a writer copies (header bytes, samples, trailing chunks), and refused
// when the file does not hold what it claims.
#include <cstdint>

#include "platform/File.h"
#include "wave/WaveInfo.h"
#include "write/WriteResult.h"

struct InputFacts {
    WaveFormat format{};
    Container container = Container::Riff;
    uint64_t dataSize = 0, dataOffset = 0, fileSize = 0;
    uint64_t trailingFrom = 0;  // first byte of the chunks after the samples, past a pad byte
    // The first chunk after "WAVE" (ds64 in RF64/BW64; a JUNK there can become one): its id and
    // body size.
    char leadId[4] = {};
    uint64_t leadBody = 0;
    // File offset of the first byte after the samples.
    uint64_t SamplesEnd() const { return dataOffset + dataSize; }
    uint64_t TrailingBytes() const { return fileSize - trailingFrom; }
};

// Reads the layout of an open file through the 64-bit reader: Written, NotWave, or
// SourceDamaged for a data chunk the file does not hold as it claims (or an unusable ds64).
WriteResult ReadInputFacts(const File& file, InputFacts* facts);
