#pragma once
// Reads the layout of a RIFF/WAVE file: the 16-byte PCM format, where the samples start and
// how many bytes the data chunk claims. Keeps no state; safe on any thread.
#include <cstdint>

struct WaveFormat {
    uint16_t wFormatTag, nChannels;
    uint32_t nSamplesPerSec, nAvgBytesPerSec;
    uint16_t nBlockAlign, wBitsPerSample;
};
static_assert(sizeof(WaveFormat) == 16);

// Returns 1 when both the fmt chunk and the data chunk were found, else 0.
// format receives the first 16 bytes of the fmt chunk; dataSize the data chunk's size field as
// stored; dataOffset the file offset of the first sample byte; fileSize (may be null) the size.
int ReadWaveLayout(const char* path, WaveFormat* format, uint32_t* dataSize, uint32_t* dataOffset,
                   uint32_t* fileSize);

class File;
// The same scan over a file that is already open (a writer's own exclusive handle).
int ReadWaveLayoutOf(const File& file, WaveFormat* format, uint32_t* dataSize,
                     uint32_t* dataOffset, uint32_t* fileSize);

// The same scan over bytes in memory (`bytes` long), as the fuzz target and tests use it.
int ReadWaveLayoutFromMemory(const uint8_t* data, uint64_t bytes, WaveFormat* format,
                             uint32_t* dataSize, uint32_t* dataOffset);

// The first 16 bytes of a fmt chunk's body, little-endian, as a WaveFormat.
WaveFormat DecodeWaveFormat(const uint8_t* body);

// The 32-bit little-endian value stored at `bytes`.
uint32_t LoadLittle32(const uint8_t* bytes);
