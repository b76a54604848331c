#pragma once
// Wave files for the divide and join tests, and the bytes their parts and joins must have.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/RiffBuilder.h"

// A stereo 16-bit file with a chunk before its data and one after it, so that header and
// trailing bytes both show in the results.
struct SourceWave {
    std::vector<uint8_t> bytes;
    uint32_t dataOffset = 0;
    uint32_t dataSize = 0;
    static constexpr uint32_t kBlockAlign = 4;
};

inline SourceWave WriteSource(const std::string& path, uint32_t frames, uint32_t seed,
                              uint32_t rate = 8000) {
    RiffBuilder builder;
    builder.Format(1, 2, rate, 16)
        .Chunk("LIST", {'I', 'N', 'F', 'O'})
        .DataFrames(frames, Samples::Seeded(seed))
        .Chunk("note", {1, 2, 3});
    builder.WriteTo(path);
    return {builder.Bytes(), builder.DataOffset(), uint32_t(builder.DataBytes().size())};
}

inline void PutSize(std::vector<uint8_t>& bytes, size_t at, uint32_t value) {
    std::memcpy(bytes.data() + at, &value, 4);
}

// The header, `samples` and the trailing bytes of `source`, with both size fields rewritten.
inline std::vector<uint8_t> WithSamples(const SourceWave& source, const std::vector<uint8_t>& samples) {
    auto begin = source.bytes.begin();
    std::vector<uint8_t> out(begin, begin + source.dataOffset);
    out.insert(out.end(), samples.begin(), samples.end());
    out.insert(out.end(), begin + source.dataOffset + source.dataSize, source.bytes.end());
    PutSize(out, source.dataOffset - 4, uint32_t(samples.size()));
    PutSize(out, 4, uint32_t(out.size() - 8));
    return out;
}

inline std::vector<uint8_t> SamplesOf(const SourceWave& source) {
    auto at = source.bytes.begin() + source.dataOffset;
    return {at, at + source.dataSize};
}

// Frames firstFrame .. endFrame of `source` as a file of their own.
inline std::vector<uint8_t> Part(const SourceWave& source, uint32_t firstFrame, uint32_t endFrame) {
    auto at = source.bytes.begin() + source.dataOffset;
    return WithSamples(source, {at + firstFrame * SourceWave::kBlockAlign,
                                at + endFrame * SourceWave::kBlockAlign});
}

// `second`'s samples after `first`'s, in `first`'s file.
inline std::vector<uint8_t> Joined(const SourceWave& first, const SourceWave& second) {
    std::vector<uint8_t> samples = SamplesOf(first), more = SamplesOf(second);
    samples.insert(samples.end(), more.begin(), more.end());
    return WithSamples(first, samples);
}
