#pragma once
// The 64-bit reader of a RIFF, RF64 or BW64 wave file: everything it finds in the file, the
// container, the whole fmt body, where the samples are, every chunk in file order, and damage a
// recorder may leave. The 32-bit reader (wave/WaveLayout.h) is its narrowing; a writer narrows it
// to what it copies (write/InputFacts.h). Keeps no state; safe on any thread.
#include <cstdint>
#include <string>
#include <vector>
#include "wave/WaveFormat.h"

enum class Container { Riff, Rf64, Bw64 };
enum class DataDamage {
    None,
    SizeZero,     // RIFF data size field 0 while sample bytes follow
    SizeUnset,    // RIFF data size field 0xFFFFFFFF (a stream that was never finished)
    PastEnd,      // the data chunk claims more bytes than the file holds
    Ds64Short,    // RF64/BW64 data size field 0xFFFFFFFF while ds64's size (0 when a recorder
                  // never came back to it) stops short of the samples that follow
};
struct ChunkInfo {
    char id[4];          // as stored, blanks kept ("fmt ")
    uint64_t offset;     // file offset of the chunk's 8-byte header
    uint64_t size;       // body size (ds64 value where the 32-bit field is 0xFFFFFFFF in RF64/BW64)
    bool padded;         // a 0 pad byte follows the odd-sized body in the file
};
struct WaveInfo {
    Container container = Container::Riff;
    uint64_t fileSize = 0;
    uint64_t riffSize = 0;          // declared (ds64's in RF64/BW64)
    std::vector<uint8_t> fmtBody;   // the whole fmt chunk body (at least 16 bytes)
    WaveFormat format{};            // its first 16 bytes, decoded
    uint64_t dataOffset = 0;        // file offset of the first sample byte
    uint64_t dataSize = 0;          // declared data size (ds64's in RF64/BW64)
    uint64_t dataBytes = 0;         // sample bytes really there: = dataSize when undamaged; else whole frames to the end of the file
    DataDamage damage = DataDamage::None;
    bool hasDs64 = false;
    uint64_t ds64SampleCount = 0;   // ds64's sample count (frames), 0 when none
    std::vector<ChunkInfo> chunks;  // every chunk in file order, including "ds64", "fmt ", "data"
    size_t dataChunk = 0;           // index of the data chunk in chunks
    size_t fmtChunk = 0;            // index of the fmt chunk in chunks
};
enum class WaveReadResult {
    Read,
    CannotOpen,   // missing, unreadable, not a regular file
    NotWave,      // not RIFF/RF64/BW64 WAVE, no fmt or data chunk, fmt body under 16 bytes
    BadDs64,      // RF64/BW64 whose ds64 is missing, short, or claims more than the file holds
    BigEndian,    // a RIFX WAVE file: the big-endian form, which the program does not read
};
// Both read the same way; *info is written only on Read. The fmt chunk is the first one, the
// data chunk the first after it. Chunks are listed until the end of the file; the last one
// listed may run past the end (a file cut short), and none is listed after a damaged data
// chunk, whose samples run to the end of the file.
WaveReadResult ReadWaveInfo(const char* path, WaveInfo* info);
// The same from a file already open (a writer's own handle), which the read does not move.
class File;
WaveReadResult ReadWaveInfoOf(const File& file, WaveInfo* info);
WaveReadResult ReadWaveInfoFromMemory(const uint8_t* data, uint64_t bytes, WaveInfo* info);
// The walk behind both readers, for the 32-bit one (wave/WaveLayout.cpp): *read holds what was
// found when it ended, whatever the result: the container once the header was read, the format
// once the fmt chunk was.
namespace wave_bytes {
class ByteSource;
}
WaveReadResult WalkWave(wave_bytes::ByteSource& source, WaveInfo* read);
// "RIFF", "RF64" or "BW64".
const char* ContainerName(Container container);
