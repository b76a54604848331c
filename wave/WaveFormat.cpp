#include "wave/WaveFormat.h"

WaveFormat DecodeWaveFormat(const uint8_t* p) {
    const auto le16 = [](const uint8_t* q) { return uint16_t(q[0] | q[1] << 8); };
    WaveFormat format;
    format.wFormatTag = le16(p);
    format.nChannels = le16(p + 2);
    format.nSamplesPerSec = LoadLittle32(p + 4);
    format.nAvgBytesPerSec = LoadLittle32(p + 8);
    format.nBlockAlign = le16(p + 12);
    format.wBitsPerSample = le16(p + 14);
    return format;
}

uint32_t LoadLittle32(const uint8_t* bytes) {
    return uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
           uint32_t{bytes[3]} << 24;
}
