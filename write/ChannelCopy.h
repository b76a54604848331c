#pragma once
// The samples of outputs made of channels of interleaved inputs, copied without converting a
// sample: each output frame holds the container bytes of its channels' samples at that frame of
// their inputs, as stored. Every input is read once, front to back, in pieces of many frames,
// whatever the number of outputs; each piece is scattered into every output's buffer, and the
// buffers are written in order. Runs on the calling thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/File.h"
#include "write/WriteResult.h"

// Where one channel of an output comes from: channel `channel` (0-based) of input `input`.
struct ChannelSource {
    size_t input = 0;
    uint16_t channel = 0;
};

struct StridedInput {
    const File* file = nullptr;
    const char* path = "";
    uint64_t dataOffset = 0;   // file offset of its first sample byte
    uint32_t frameBytes = 0;   // its block align
};

struct StridedOutput {
    File* file = nullptr;
    const char* path = "";
    uint64_t dataOffset = 0;                // where its samples go
    std::vector<ChannelSource> channels;    // its channels, in order
    ByteObserver* observer = nullptr;       // sees its sample bytes in order (may be null)
};

// Writes `frames` frames of samples of `sampleBytes` bytes into every output. afterPiece(frames
// done) follows each piece. Written, or the cause and the file: an input that could not be read
// or ended early (SourceChanged), an output that could not be written.
WriteOutcome CopyChannels(const std::vector<StridedInput>& inputs,
                          const std::vector<StridedOutput>& outputs, uint32_t sampleBytes,
                          uint64_t frames, const std::function<void(uint64_t)>& afterPiece);
