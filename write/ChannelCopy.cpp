#include "write/ChannelCopy.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

#include "platform/PageBytes.h"
#include "write/SpanCopy.h"

namespace {

// The bytes of all inputs' frames read per piece: large reads and writes, a bounded buffer.
constexpr uint64_t kPieceInputBytes = 16 << 20;
// The threads that read, fill and write a piece. Copies through the page cache, not the disk,
// bound these writes; on a few threads they keep up with it.
constexpr size_t kThreads = 4;

// Runs work(k) for k in [0, count) on up to kThreads threads, and returns when all are done.
template <typename Work>
void InParallel(size_t count, Work work) {
    std::atomic<size_t> next{0};
    const auto take = [&] {
        for (size_t k; (k = next++) < count;) work(k);
    };
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < std::min(count, kThreads); ++t) helpers.emplace_back(take);
    take();
    for (std::thread& helper : helpers) helper.join();
}

// The first failure among `outcomes`, or Written.
WriteOutcome FirstFailure(const std::vector<WriteOutcome>& outcomes) {
    for (const WriteOutcome& outcome : outcomes)
        if (!outcome.Ok()) return outcome;
    return Outcome(WriteResult::Written);
}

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

// What the copy holds while it runs: a piece of each input, a piece of each output, how much of
// each output is written and sent to disk.
struct CopyState {
    std::vector<PageBytes> read, filled;
    std::vector<uint64_t> written, flushed;
    uint64_t stride = kWritebackStride;  // per output
    uint64_t done = 0;                    // frames of the pieces before this one
    size_t slices = 1;                    // parts of one output's piece, each on a thread
};

// Fills slice `slice` of the output's piece of `frames` frames from the inputs' pieces and
// writes it where it goes.
bool WriteSlice(const StridedOutput& output, size_t o, const std::vector<StridedInput>& inputs,
                uint32_t sampleBytes, uint64_t frames, size_t slice, CopyState& state) {
    const uint64_t first = frames * slice / state.slices;
    const uint64_t end = frames * (slice + 1) / state.slices;
    const size_t frameBytes = output.channels.size() * sampleBytes;
    uint8_t* out = state.filled[o].data() + first * frameBytes;
    for (size_t j = 0; j < output.channels.size(); ++j) {
        const ChannelSource& source = output.channels[j];
        const size_t inStride = inputs[source.input].frameBytes;
        const uint8_t* in =
            state.read[source.input].data() + first * inStride + source.channel * sampleBytes;
        CopyStrided(sampleBytes, in, inStride, out + j * sampleBytes, frameBytes, end - first);
    }
    const uint64_t at = output.dataOffset + (state.done + first) * frameBytes;
    return output.file->WriteAt(at, out, uint32_t((end - first) * frameBytes));
}

// Shows the output's written piece to its observer and sends what has piled up to disk.
void Finish(const StridedOutput& output, size_t o, uint64_t bytes, CopyState& state) {
    if (output.observer) output.observer->See(state.filled[o].data(), uint32_t(bytes));
    state.written[o] += bytes;
    if (state.written[o] - state.flushed[o] < state.stride) return;
    output.file->StartWriteback(output.dataOffset + state.flushed[o],
                                state.written[o] - state.flushed[o]);
    state.flushed[o] = state.written[o];
}

// One piece of `frames` frames: every input's read, every output's filled and written (a few
// outputs each in slices, so that the threads share the work), then seen in order.
WriteOutcome CopyPiece(const std::vector<StridedInput>& inputs,
                       const std::vector<StridedOutput>& outputs, uint32_t sampleBytes,
                       uint64_t frames, CopyState& state) {
    std::vector<WriteOutcome> reads(inputs.size());
    InParallel(inputs.size(), [&](size_t i) {
        const StridedInput& input = inputs[i];
        if (!input.file->ReadAt(input.dataOffset + state.done * input.frameBytes,
                                state.read[i].data(), uint32_t(frames * input.frameBytes)))
            reads[i] = InputFailure(input.path);
    });
    if (const WriteOutcome failed = FirstFailure(reads); !failed.Ok()) return failed;
    std::vector<WriteOutcome> writes(outputs.size() * state.slices);
    InParallel(writes.size(), [&](size_t k) {
        const size_t o = k / state.slices;
        if (!WriteSlice(outputs[o], o, inputs, sampleBytes, frames, k % state.slices, state))
            writes[k] = OutputFailure(outputs[o].path);
    });
    if (const WriteOutcome failed = FirstFailure(writes); !failed.Ok()) return failed;
    InParallel(outputs.size(), [&](size_t o) {
        Finish(outputs[o], o, frames * outputs[o].channels.size() * sampleBytes, state);
    });
    return Outcome(WriteResult::Written);
}

}  // namespace

WriteOutcome CopyChannels(const std::vector<StridedInput>& inputs,
                          const std::vector<StridedOutput>& outputs, uint32_t sampleBytes,
                          uint64_t frames, const std::function<void(uint64_t)>& afterPiece) {
    const uint64_t perPiece = std::min(FramesPerPiece(inputs), std::max<uint64_t>(frames, 1));
    CopyState state;
    for (const StridedInput& input : inputs) state.read.emplace_back(perPiece * input.frameBytes);
    for (const StridedOutput& output : outputs)
        state.filled.emplace_back(perPiece * output.channels.size() * sampleBytes);
    state.written.assign(outputs.size(), 0);
    state.flushed.assign(outputs.size(), 0);
    // All outputs together go to disk every stride, so that the disk starts as early however
    // many there are; fewer outputs than threads are each written in slices side by side.
    const size_t count = std::max<size_t>(outputs.size(), 1);
    state.stride = std::max<uint64_t>(kPieceBytes, kWritebackStride / count);
    state.slices = std::max<size_t>(1, kThreads / count);
    while (state.done < frames) {
        const uint64_t piece = std::min(perPiece, frames - state.done);
        if (const WriteOutcome copied = CopyPiece(inputs, outputs, sampleBytes, piece, state);
            !copied.Ok())
            return copied;
        state.done += piece;
        afterPiece(state.done);
    }
    return Outcome(WriteResult::Written);
}
