#pragma once
// The recording the silence benches scan: 1 GiB of 48 kHz 24-bit stereo noise, 20 s loud and
// 2 s quiet by turns (or quiet throughout), written by RiffBuilder's header and WriteNoise.
#include <cstdint>
#include <string>
#include <vector>

#include "bench/BenchSupport.h"
#include "platform/File.h"
#include "tests/support/RiffBuilder.h"

constexpr uint32_t kGapsRate = 48000, kGapsFrameBytes = 6;
constexpr uint64_t kGapsDataBytes = (1ull << 30) / kGapsFrameBytes * kGapsFrameBytes;
constexpr uint64_t kLoudFrames = 20ull * kGapsRate, kQuietFrames = 2ull * kGapsRate;

// A quiet frame keeps the noise's low bytes and the sign's top bytes: |s| <= 256, far below
// -50 dBFS (26,526 at 24 bits).
inline void Quieten(uint8_t* frame) {
    for (int sample = 0; sample < 2; ++sample) {
        uint8_t* s = frame + 3 * sample;
        s[1] = s[2] = (s[1] & 1) ? 0xFF : 0x00;
    }
}

inline bool WriteGapsWave(const std::string& path, bool allQuiet = false) {
    const std::vector<uint8_t> header = RiffBuilder()
                                            .Format(1, 2, kGapsRate, 24)
                                            .DataSizeField(uint32_t(kGapsDataBytes))
                                            .Data({})
                                            .RiffSizeField(uint32_t(36 + kGapsDataBytes))
                                            .Bytes();
    File file = File::CreateAlways(path.c_str());
    if (!file.IsOpen() || !file.Write(header.data(), uint32_t(header.size()))) return false;
    uint64_t frame = 0;
    std::vector<uint8_t> block;
    return WriteNoise(kGapsDataBytes, 88172645463325252ull, [&](const void* data, uint32_t count) {
        // Blocks are whole frames (4 MiB is not, so carry the cut frame's bytes over).
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        block.insert(block.end(), bytes, bytes + count);
        const uint64_t frames = block.size() / kGapsFrameBytes;
        for (uint64_t i = 0; i < frames; ++i, ++frame)
            if (allQuiet || frame % (kLoudFrames + kQuietFrames) >= kLoudFrames)
                Quieten(&block[i * kGapsFrameBytes]);
        const uint32_t whole = uint32_t(frames * kGapsFrameBytes);
        const bool ok = file.Write(block.data(), whole);
        block.erase(block.begin(), block.begin() + whole);
        return ok;
    });
}
