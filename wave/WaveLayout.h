#pragma once
// The 32-bit reader of a RIFF/WAVE file: the 16-byte format, where the samples start and how
// many bytes the data chunk claims, as the fixed entry points take them. A narrowing of the
// 64-bit reader's WaveInfo (wave/WaveInfo.h) to RIFF files under 4 GiB, from the same chunk
// walk. Keeps no state; safe on any thread.
#include <cstdint>

#include "wave/WaveFormat.h"

// Returns 1 when both the fmt chunk and the data chunk were found, else 0.
// format receives the first 16 bytes of the fmt chunk (also when no data chunk follows it);
// dataSize the data chunk's size field as stored; dataOffset the file offset of the first sample
// byte; fileSize (may be null) the size, when it is under 4 GiB.
int ReadWaveLayout(const char* path, WaveFormat* format, uint32_t* dataSize, uint32_t* dataOffset,
                   uint32_t* fileSize);

// The same scan over bytes in memory (`bytes` long), as the fuzz target and tests use it.
int ReadWaveLayoutFromMemory(const uint8_t* data, uint64_t bytes, WaveFormat* format,
                             uint32_t* dataSize, uint32_t* dataOffset);
