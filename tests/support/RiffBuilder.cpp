#include "tests/support/RiffBuilder.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace {

// A builder used wrongly is a fault of the test or tool that uses it: a test reports the
// exception as its failure, a tool stops with its message.
[[noreturn]] void Misuse(const std::string& what) {
    throw std::invalid_argument("RiffBuilder: " + what);
}

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

void PutId(std::vector<uint8_t>& out, std::string_view id) {
    if (id.size() != 4) Misuse("a chunk id has 4 bytes, not " + std::to_string(id.size()));
    for (size_t i = 0; i < 4; ++i) out.push_back(i < id.size() ? uint8_t(id[i]) : uint8_t(' '));
}

std::vector<uint8_t> FormatBytes(const WaveFormat& format) {
    std::vector<uint8_t> out;
    Put16(out, format.wFormatTag);
    Put16(out, format.nChannels);
    Put32(out, format.nSamplesPerSec);
    Put32(out, format.nAvgBytesPerSec);
    Put16(out, format.nBlockAlign);
    Put16(out, format.wBitsPerSample);
    return out;
}

void Put64(std::vector<uint8_t>& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}

void Store64(uint8_t* at, uint64_t v) {
    for (int shift = 0; shift < 64; shift += 8) *at++ = uint8_t(v >> shift);
}

uint32_t SampleBytes(const WaveFormat& format) { return (format.wBitsPerSample + 7u) / 8u; }

WaveFormat ComputedFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    WaveFormat format{};
    format.wFormatTag = tag;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    format.nBlockAlign = uint16_t(channels * SampleBytes(format));
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

}  // namespace

std::vector<uint8_t> FormatBody(const WaveFormat& format) { return FormatBytes(format); }

std::vector<uint8_t> ExtensibleFormatBody(uint16_t subTag, uint16_t channels, uint32_t rate,
                                          uint16_t containerBits, uint16_t validBits,
                                          uint32_t channelMask) {
    std::vector<uint8_t> body = FormatBytes(ComputedFormat(0xFFFE, channels, rate, containerBits));
    Put16(body, 22);  // cbSize
    Put16(body, validBits);
    Put32(body, channelMask);
    Put16(body, subTag);
    static const uint8_t guidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                         0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    body.insert(body.end(), std::begin(guidTail), std::end(guidTail));
    return body;
}

std::vector<uint8_t> ChunkBody(const std::vector<uint8_t>& file, std::string_view id) {
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const uint32_t size = uint32_t(file[at + 4]) | uint32_t(file[at + 5]) << 8 |
                              uint32_t(file[at + 6]) << 16 | uint32_t(file[at + 7]) << 24;
        const size_t end = std::min(file.size(), at + 8 + size_t{size});
        if (std::memcmp(file.data() + at, id.data(), 4) == 0)
            return std::vector<uint8_t>(file.begin() + long(at) + 8, file.begin() + long(end));
        at = at + 8 + size_t{size} + size % 2;
    }
    return {};
}

RiffBuilder& RiffBuilder::FormatExtensible(uint16_t subTag, uint16_t channels, uint32_t rate,
                                           uint16_t containerBits, uint16_t validBits,
                                           uint32_t channelMask) {
    format_ = ComputedFormat(0xFFFE, channels, rate, containerBits);
    return Chunk("fmt ",
                 ExtensibleFormatBody(subTag, channels, rate, containerBits, validBits, channelMask));
}

RiffBuilder& RiffBuilder::Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                                 uint32_t fmtBytes) {
    const WaveFormat format = ComputedFormat(tag, channels, rate, bits);
    if (fmtBytes != 40) return FormatRaw(format, fmtBytes);

    std::vector<uint8_t> body = FormatBytes(format);
    Put16(body, 22);    // cbSize
    Put16(body, bits);  // valid bits
    Put32(body, 0);     // channel mask
    // The PCM sub-format identifier.
    static const uint8_t pcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                        0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
    body.insert(body.end(), std::begin(pcmGuid), std::end(pcmGuid));
    format_ = format;
    return Chunk("fmt ", body);
}

RiffBuilder& RiffBuilder::FormatRaw(const WaveFormat& format, uint32_t fmtBytes) {
    std::vector<uint8_t> body = FormatBytes(format);
    body.resize(fmtBytes, 0);  // 18 bytes: cbSize 0
    format_ = format;
    return Chunk("fmt ", body);
}

RiffBuilder& RiffBuilder::Chunk(std::string_view id, const std::vector<uint8_t>& body) {
    AppendChunk(id, uint32_t(body.size()), body, true);
    return *this;
}

RiffBuilder& RiffBuilder::OddChunk(std::string_view id, const std::vector<uint8_t>& body,
                                   bool pad) {
    if (body.size() % 2 == 0) Misuse("OddChunk needs a body of odd size");
    AppendChunk(id, uint32_t(body.size()), body, pad);
    return *this;
}

RiffBuilder& RiffBuilder::Data(const std::vector<uint8_t>& bytes) {
    uint32_t sizeField = haveDataSizeField_ ? dataSizeField_ : uint32_t(bytes.size());
    haveDataSizeField_ = false;
    dataOffset_ = uint32_t(12 + body_.size() + 8);
    dataBytes_ = bytes;
    AppendChunk("data", sizeField, bytes, true);
    return *this;
}

RiffBuilder& RiffBuilder::DataFrames(uint32_t frames, Samples samples) {
    if (!samples.seeded) return Data(StaircaseSamples(format_, frames));
    size_t frameBytes = size_t(format_.nChannels) * SampleBytes(format_);
    return Data(SeededBytes(samples.seed, frameBytes * frames));
}

RiffBuilder& RiffBuilder::DataSizeField(uint32_t claimedBytes) {
    haveDataSizeField_ = true;
    dataSizeField_ = claimedBytes;
    return *this;
}

RiffBuilder& RiffBuilder::RiffSizeField(uint32_t value) {
    haveRiffSizeField_ = true;
    riffSizeField_ = value;
    return *this;
}

RiffBuilder& RiffBuilder::Raw(const std::vector<uint8_t>& bytes) {
    body_.insert(body_.end(), bytes.begin(), bytes.end());
    return *this;
}

RiffBuilder& RiffBuilder::Magic(std::string_view magic) {
    if (magic.size() != 4) Misuse("a magic has 4 bytes, not " + std::to_string(magic.size()));
    magic_ = std::string(magic);
    return *this;
}

RiffBuilder& RiffBuilder::Ds64(const Ds64Fields& fields) {
    std::vector<uint8_t> body(24, 0);  // the three sizes, stored by Bytes()
    Put32(body, fields.tableLengthField.value_or(uint32_t(fields.table.size())));
    for (const Ds64Fields::Entry& entry : fields.table) {
        PutId(body, entry.id);
        Put64(body, entry.size);
    }
    ds64_ = fields;
    ds64At_ = body_.size() + 8;
    return Chunk("ds64", body);
}

RiffBuilder& RiffBuilder::SizedChunk(std::string_view id, uint32_t sizeField,
                                     const std::vector<uint8_t>& body) {
    AppendChunk(id, sizeField, body, true);
    return *this;
}

void RiffBuilder::FillDs64(std::vector<uint8_t>& file) const {
    if (!ds64At_) return;
    uint64_t frameBytes = format_.nBlockAlign;
    uint64_t frames = frameBytes == 0 ? 0 : dataBytes_.size() / frameBytes;
    uint8_t* values = file.data() + 12 + *ds64At_;
    Store64(values, ds64_.riffSize.value_or(file.size() - 8));
    Store64(values + 8, ds64_.dataSize.value_or(dataBytes_.size()));
    Store64(values + 16, ds64_.sampleCount.value_or(frames));
}

void RiffBuilder::AppendChunk(std::string_view id, uint32_t sizeField,
                              const std::vector<uint8_t>& body, bool pad) {
    PutId(body_, id);
    Put32(body_, sizeField);
    body_.insert(body_.end(), body.begin(), body.end());
    if (pad && body.size() % 2 == 1) body_.push_back(0);
}

std::vector<uint8_t> RiffBuilder::Bytes() const {
    std::vector<uint8_t> out;
    out.reserve(12 + body_.size());
    PutId(out, magic_);
    Put32(out, haveRiffSizeField_ ? riffSizeField_ : uint32_t(4 + body_.size()));
    PutId(out, "WAVE");
    out.insert(out.end(), body_.begin(), body_.end());
    FillDs64(out);
    return out;
}

int RiffBuilder::WriteTo(const std::string& path) const { return WriteFileBytes(path, Bytes()); }

std::vector<uint8_t> StaircaseSamples(const WaveFormat& format, uint32_t frames) {
    uint32_t sampleBytes = SampleBytes(format);
    std::vector<uint8_t> out;
    out.reserve(size_t(frames) * format.nChannels * sampleBytes);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        for (uint32_t channel = 0; channel < format.nChannels; ++channel) {
            uint64_t index = uint64_t(frame) * format.nChannels + channel;
            for (uint32_t b = 0; b < sampleBytes; ++b)
                out.push_back(b < 8 ? uint8_t(index >> (8 * b)) : 0);
        }
    }
    return out;
}

std::vector<uint8_t> SeededBytes(uint32_t seed, size_t bytes) {
    std::vector<uint8_t> out(bytes);
    uint32_t state = seed * 2654435761u + 1;  // never 0, which xorshift would keep
    for (auto& byte : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        byte = uint8_t(state >> 24);
    }
    return out;
}

std::vector<uint8_t> ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

int WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return 0;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    return out ? 1 : 0;
}
