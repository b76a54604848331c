#include "wave/ChannelCopy.h"

#include <algorithm>
#include <cstring>

#include "wave/SpanCopy.h"

namespace {

// The bytes of all inputs' frames read per piece: large reads and writes, a bounded buffer.
constexpr uint64_t kPieceInputBytes = 8 << 20;

// Copies one sample of `Bytes` bytes per frame from `in` to `out`, each at its own stride.
template <size_t Bytes>
void CopyStrided(const uint8_t* in, size_t inStride, uint8_t* out, size_t outStride,
                 uint64_t frames) {
    for (uint64_t f = 0; f < frames; ++f)
        std::memcpy(out + f * outStride, in + f * inStride, Bytes);
}

void CopyStrided(size_t bytes, const uint8_t* in, size_t inStride, uint8_t* out,
                 size_t outStride, uint64_t frames) {
    // The containers there are get a copy of a fixed size, which the compiler makes one move.
    switch (bytes) {
    case 1: return CopyStrided<1>(in, inStride, out, outStride, frames);
    case 2: return CopyStrided<2>(in, inStride, out, outStride, frames);
    case 3: return CopyStrided<3>(in, inStride, out, outStride, frames);
    case 4: return CopyStrided<4>(in, inStride, out, outStride, frames);
    case 8: return CopyStrided<8>(in, inStride, out, outStride, frames);
    }
    for (uint64_t f = 0; f < frames; ++f)
        std::memcpy(out + f * outStride, in + f * inStride, bytes);
}

uint64_t FramesPerPiece(const std::vector<StridedInput>& inputs) {
    uint64_t frameBytes = 0;
    for (const StridedInput& input : inputs) frameBytes += input.frameBytes;
    return std::max<uint64_t>(1, kPieceInputBytes / std::max<uint64_t>(frameBytes, 1));
}

// One output's buffer, and how much of it went to disk.
struct OutputState {
    std::vector<uint8_t> buffer;
    uint64_t written = 0, flushed = 0;
};

// Fills an output's buffer with `frames` frames from the inputs' buffers, then writes it.
bool WritePiece(const StridedOutput& output, const std::vector<StridedInput>& inputs,
                const std::vector<std::vector<uint8_t>>& read, uint32_t sampleBytes,
                uint64_t frames, OutputState& state) {
    const size_t frameBytes = output.channels.size() * sampleBytes;
    const size_t bytes = size_t(frames) * frameBytes;
    for (size_t j = 0; j < output.channels.size(); ++j) {
        const ChannelSource& source = output.channels[j];
        CopyStrided(sampleBytes, read[source.input].data() + source.channel * sampleBytes,
                    inputs[source.input].frameBytes, state.buffer.data() + j * sampleBytes,
                    frameBytes, frames);
    }
    if (!output.file->WriteAt(output.dataOffset + state.written, state.buffer.data(),
                              uint32_t(bytes)))
        return false;
    if (output.observer) output.observer->See(state.buffer.data(), uint32_t(bytes));
    state.written += bytes;
    if (state.written - state.flushed >= kWritebackStride) {
        output.file->StartWriteback(output.dataOffset + state.flushed,
                                    state.written - state.flushed);
        state.flushed = state.written;
    }
    return true;
}

}  // namespace

WriteOutcome CopyChannels(const std::vector<StridedInput>& inputs,
                          const std::vector<StridedOutput>& outputs, uint32_t sampleBytes,
                          uint64_t frames, const std::function<void(uint64_t)>& afterPiece) {
    const uint64_t perPiece = std::min(FramesPerPiece(inputs), std::max<uint64_t>(frames, 1));
    std::vector<std::vector<uint8_t>> read(inputs.size());
    for (size_t i = 0; i < inputs.size(); ++i) read[i].resize(perPiece * inputs[i].frameBytes);
    std::vector<OutputState> states(outputs.size());
    for (size_t o = 0; o < outputs.size(); ++o)
        states[o].buffer.resize(perPiece * outputs[o].channels.size() * sampleBytes);
    for (uint64_t done = 0; done < frames;) {
        const uint64_t piece = std::min(perPiece, frames - done);
        for (size_t i = 0; i < inputs.size(); ++i) {
            const StridedInput& input = inputs[i];
            if (!input.file->ReadAt(input.dataOffset + done * input.frameBytes, read[i].data(),
                                    uint32_t(piece * input.frameBytes)))
                return InputFailure(input.path);
        }
        for (size_t o = 0; o < outputs.size(); ++o)
            if (!WritePiece(outputs[o], inputs, read, sampleBytes, piece, states[o]))
                return OutputFailure(outputs[o].path);
        done += piece;
        afterPiece(done);
    }
    return Outcome(WriteResult::Written);
}
