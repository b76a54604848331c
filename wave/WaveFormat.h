#pragma once
// The 16 bytes that open every fmt chunk, and the little-endian fields both readers and the
// writers decode. Any thread.
#include <cstdint>

struct WaveFormat {
    uint16_t wFormatTag, nChannels;
    uint32_t nSamplesPerSec, nAvgBytesPerSec;
    uint16_t nBlockAlign, wBitsPerSample;
};
static_assert(sizeof(WaveFormat) == 16);

// The first 16 bytes of a fmt chunk's body, little-endian, as a WaveFormat.
WaveFormat DecodeWaveFormat(const uint8_t* body);

// The 32-bit little-endian value stored at `bytes`.
uint32_t LoadLittle32(const uint8_t* bytes);

// A 32-bit size field of this value in RF64/BW64 says: the size is in the ds64 chunk.
constexpr uint32_t kSizeInDs64 = 0xFFFFFFFFu;
// A ds64 body: riff size, data size, sample count (64-bit each), table length (32-bit).
constexpr uint32_t kDs64FixedBytes = 28;
