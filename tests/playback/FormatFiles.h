#pragma once
// The formats recorders and editors write, as files made by the wave builder, with what the
// program must make of each: the format line, the frames it holds, the damage it notes, and
// the bytes the device must get for any run of its frames. Shared by the document's tests and
// both players' tests.
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/RiffBuilder.h"
#include "wave/WaveInfo.h"

struct FormatFile {
    std::string name;
    RiffBuilder file;
    const char* line;        // the window's format line
    uint32_t frames;         // whole frames the document holds
    DataDamage damage;
    uint16_t containerBytes;
    bool isFloat;
    uint16_t channels;
    uint16_t deviceChannels;  // channels sent when the device takes up to 8
};

// Test names and failure messages show the case's name, not its bytes.
inline void PrintTo(const FormatFile& f, std::ostream* os) { *os << f.name; }

namespace format_files {

constexpr uint32_t kInDs64 = 0xFFFFFFFFu;

inline RiffBuilder Plain(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                         uint32_t frames) {
    RiffBuilder file;
    file.Format(tag, channels, rate, bits).DataFrames(frames);
    return file;
}

inline RiffBuilder Extensible(uint16_t subTag, uint16_t channels, uint32_t rate,
                              uint16_t containerBits, uint16_t validBits, uint32_t frames) {
    RiffBuilder file;
    file.FormatExtensible(subTag, channels, rate, containerBits, validBits, 0).DataFrames(frames);
    return file;
}

inline RiffBuilder Wide(const char* magic, uint16_t channels, uint32_t rate, uint16_t bits,
                        uint32_t frames) {
    RiffBuilder file;
    file.Magic(magic).RiffSizeField(kInDs64).Ds64().Format(1, channels, rate, bits)
        .DataSizeField(kInDs64).DataFrames(frames);
    return file;
}

// Doubles that narrow to floats other than 0: a staircase of bits would all be tiny.
inline RiffBuilder Doubles(uint16_t channels, uint32_t rate, uint32_t frames) {
    std::vector<uint8_t> bytes(size_t{frames} * channels * 8);
    for (size_t i = 0; i < bytes.size() / 8; ++i) {
        const double value = double(int(i % 2001) - 1000) / 997.0;
        std::memcpy(bytes.data() + i * 8, &value, 8);
    }
    RiffBuilder file;
    file.Format(3, channels, rate, 64).Data(bytes);
    return file;
}

// A RIFF file whose data size field says `sizeField`; nothing follows the samples.
inline RiffBuilder Damaged(uint32_t sizeField, uint32_t frames) {
    RiffBuilder file;
    file.Format(1, 2, 8000, 16).DataSizeField(sizeField).DataFrames(frames);
    return file;
}

// An RF64 or BW64 recording whose recorder lost power: ds64 still holds the zeros it was
// written with, the 32-bit fields say "look in ds64".
inline RiffBuilder Crashed(const char* magic, uint32_t frames) {
    RiffBuilder file;
    file.Magic(magic).RiffSizeField(kInDs64).Ds64({.riffSize = 0, .dataSize = 0, .sampleCount = 0})
        .Format(1, 2, 8000, 16).DataSizeField(kInDs64).DataFrames(frames);
    return file;
}

}  // namespace format_files

// Rates and lengths stay small so that SDL's disk driver plays each within a second or two.
inline std::vector<FormatFile> FormatFiles() {
    using namespace format_files;
    const uint32_t n = 12000;  // 1.5 s at 8 kHz
    return {
        {"Mono8", Plain(1, 1, 8000, 8, n), "8000Hz 8bit mono", n, DataDamage::None, 1, false, 1, 1},
        {"Stereo16", Plain(1, 2, 44100, 16, 66150), "44100Hz 16bit stereo", 66150,
         DataDamage::None, 2, false, 2, 2},
        {"Stereo24", Plain(1, 2, 8000, 24, n), "8000Hz 24bit stereo", n, DataDamage::None, 3,
         false, 2, 2},
        {"Mono32", Plain(1, 1, 8000, 32, n), "8000Hz 32bit mono", n, DataDamage::None, 4, false,
         1, 1},
        {"Twelve16", Extensible(1, 2, 8000, 16, 12, n), "8000Hz 12bit stereo", n,
         DataDamage::None, 2, false, 2, 2},
        {"Twenty24", Extensible(1, 2, 8000, 24, 20, n), "8000Hz 20bit stereo", n,
         DataDamage::None, 3, false, 2, 2},
        {"Float32", Plain(3, 2, 8000, 32, n), "8000Hz 32bit float stereo", n, DataDamage::None,
         4, true, 2, 2},
        {"Float64", Doubles(1, 8000, n), "8000Hz 64bit float mono", n, DataDamage::None, 8,
         true, 1, 1},
        {"ExtensibleFloat", Extensible(3, 2, 8000, 32, 32, n), "8000Hz 32bit float stereo", n,
         DataDamage::None, 4, true, 2, 2},
        {"Six24", Extensible(1, 6, 8000, 24, 24, n), "8000Hz 24bit 6 ch", n, DataDamage::None, 3,
         false, 6, 6},
        {"Twelve16ch", Extensible(1, 12, 8000, 16, 16, n), "8000Hz 16bit 12 ch", n,
         DataDamage::None, 2, false, 12, 2},
        {"Rf64", Wide("RF64", 2, 8000, 24, n), "8000Hz 24bit stereo", n, DataDamage::None, 3,
         false, 2, 2},
        {"Bw64", Wide("BW64", 1, 8000, 16, n), "8000Hz 16bit mono", n, DataDamage::None, 2,
         false, 1, 1},
        {"DamagedSizeUnset", Damaged(0xFFFFFFFFu, n), "8000Hz 16bit stereo", n,
         DataDamage::SizeUnset, 2, false, 2, 2},
        {"DamagedSizeZero", Damaged(0, n), "8000Hz 16bit stereo", n, DataDamage::SizeZero, 2,
         false, 2, 2},
        {"DamagedPastEnd", Damaged(4 * n + 4000, n), "8000Hz 16bit stereo", n,
         DataDamage::PastEnd, 2, false, 2, 2},
        {"CrashedRf64", Crashed("RF64", n), "8000Hz 16bit stereo", n, DataDamage::Ds64Short, 2,
         false, 2, 2},
        {"CrashedBw64", Crashed("BW64", n), "8000Hz 16bit stereo", n, DataDamage::Ds64Short, 2,
         false, 2, 2},
    };
}

// What the device must get for `frames` frames of the file from `firstFrame`: samples of 1, 2
// and 4 bytes as stored, 3-byte ones under a zero low byte, doubles as floats; the first
// `deviceChannels` of each frame.
inline std::vector<uint8_t> DeviceBytes(const FormatFile& f, uint32_t firstFrame,
                                        uint32_t frames) {
    const std::vector<uint8_t>& data = f.file.DataBytes();
    const size_t frameBytes = size_t{f.containerBytes} * f.channels;
    std::vector<uint8_t> out;
    for (uint32_t i = firstFrame; i < firstFrame + frames; ++i) {
        for (uint16_t c = 0; c < f.deviceChannels; ++c) {
            const uint8_t* sample = data.data() + i * frameBytes + c * f.containerBytes;
            if (f.containerBytes == 3) {
                out.insert(out.end(), {0, sample[0], sample[1], sample[2]});
            } else if (f.containerBytes == 8) {
                double wide;
                std::memcpy(&wide, sample, 8);
                const float narrow = float(wide);
                const auto* bytes = reinterpret_cast<const uint8_t*>(&narrow);
                out.insert(out.end(), bytes, bytes + 4);
            } else {
                out.insert(out.end(), sample, sample + f.containerBytes);
            }
        }
    }
    return out;
}
