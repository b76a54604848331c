#pragma once
// Builds RIFF/WAVE files in memory or on disk for tests: chunks in any order, chosen sizes
// (also wrong ones), and sample data whose values tell which frame they belong to.
//
//   auto bytes = RiffBuilder().Chunk("LIST", {1, 2, 3}).Format(1, 2, 44100, 16)
//                    .DataFrames(1000).Bytes();
//
// Chunks appear in the order of the calls, after the 12-byte "RIFF" size "WAVE" header.
// The RIFF size field is the file's size − 8 unless RiffSizeField() overrides it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "wave/WaveLayout.h"

// How DataFrames() fills the samples.
struct Samples {
    bool seeded = false;
    uint32_t seed = 0;

    // Each sample holds its own index (frame × channels + channel), little-endian, cut to the
    // sample's width: an off-by-one frame or a swapped channel shows at once.
    static const Samples Staircase;
    // Pseudo-random bytes from `seed`; the same seed gives the same bytes.
    static Samples Seeded(uint32_t seed) { return Samples{true, seed}; }
};
inline constexpr Samples Samples::Staircase{};

// The values of a ds64 chunk (RF64/BW64). A value left out is filled in by Bytes(): the
// file's size − 8, the last data chunk's bytes, and its frames.
struct Ds64Fields {
    struct Entry {
        std::string id;  // 4 bytes
        uint64_t size;
    };
    std::optional<uint64_t> riffSize = std::nullopt;
    std::optional<uint64_t> dataSize = std::nullopt;
    std::optional<uint64_t> sampleCount = std::nullopt;
    std::vector<Entry> table = {};
    // The table length stored instead of table.size() (a ds64 that lies about its table).
    std::optional<uint32_t> tableLengthField = std::nullopt;
};

class RiffBuilder {
public:
    // A fmt chunk of `fmtBytes` (16, 18 or 40) bytes; nBlockAlign and nAvgBytesPerSec are
    // computed from channels and bits. 18 adds cbSize 0; 40 adds the extensible fields.
    RiffBuilder& Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits,
                        uint32_t fmtBytes = 16);
    // A 40-byte extensible fmt chunk (cbSize 22): wBitsPerSample `containerBits`, the valid
    // bits, the channel mask, and the SubFormat whose first two bytes are `subTag` (1 PCM,
    // 3 IEEE float). nBlockAlign and nAvgBytesPerSec are computed.
    RiffBuilder& FormatExtensible(uint16_t subTag, uint16_t channels, uint32_t rate,
                                  uint16_t containerBits, uint16_t validBits,
                                  uint32_t channelMask);
    // A fmt chunk holding `format` as given. A `fmtBytes` below 16 keeps only that many of
    // its bytes (a short fmt chunk); above 16 it is padded with zero bytes.
    RiffBuilder& FormatRaw(const WaveFormat& format, uint32_t fmtBytes = 16);
    // Any chunk; `id` must be 4 bytes (it may hold a NUL: std::string_view("fmt\0", 4)).
    // A body of odd size is followed by the pad byte 0.
    RiffBuilder& Chunk(std::string_view id, const std::vector<uint8_t>& body);
    // A chunk of odd size, with or without its pad byte.
    RiffBuilder& OddChunk(std::string_view id, const std::vector<uint8_t>& body, bool pad);
    // A data chunk holding `bytes` (padded when odd). Its size field is `bytes.size()`,
    // or the value given to DataSizeField() before it.
    RiffBuilder& Data(const std::vector<uint8_t>& bytes);
    // A data chunk of `frames` frames in the format of the last Format()/FormatRaw().
    RiffBuilder& DataFrames(uint32_t frames, Samples samples = Samples::Staircase);
    // The size field that the next data chunk stores instead of its true size.
    RiffBuilder& DataSizeField(uint32_t claimedBytes);
    // Stores `value` as the RIFF size field instead of file size − 8.
    RiffBuilder& RiffSizeField(uint32_t value);
    // Appends bytes as they are, outside any chunk.
    RiffBuilder& Raw(const std::vector<uint8_t>& bytes);

    // 64-bit layouts. Magic() stores "RF64" or "BW64" (4 bytes) instead of "RIFF"; Ds64() adds
    // a ds64 chunk of 28 bytes and 12 a table entry. SizedChunk() adds a chunk whose size field
    // says `sizeField` (0xFFFFFFFF: look in ds64) while `body` is what it holds.
    RiffBuilder& Magic(std::string_view magic);
    RiffBuilder& Ds64(const Ds64Fields& fields = {});
    RiffBuilder& SizedChunk(std::string_view id, uint32_t sizeField,
                            const std::vector<uint8_t>& body);

    std::vector<uint8_t> Bytes() const;
    // Writes Bytes() to `path`, replacing the file. 1 on success.
    int WriteTo(const std::string& path) const;

    // The format of the last fmt chunk added.
    const WaveFormat& LastFormat() const { return format_; }
    // File offset of the first sample byte of the last data chunk, and its sample bytes.
    uint32_t DataOffset() const { return dataOffset_; }
    const std::vector<uint8_t>& DataBytes() const { return dataBytes_; }

private:
    void AppendChunk(std::string_view id, uint32_t sizeField, const std::vector<uint8_t>& body,
                     bool pad);

    void FillDs64(std::vector<uint8_t>& file) const;

    std::vector<uint8_t> body_;  // everything after "RIFF" size "WAVE"
    std::string magic_ = "RIFF";
    std::optional<size_t> ds64At_;  // in body_, of the ds64 chunk's body
    Ds64Fields ds64_;
    WaveFormat format_{};
    bool haveDataSizeField_ = false;
    uint32_t dataSizeField_ = 0;
    bool haveRiffSizeField_ = false;
    uint32_t riffSizeField_ = 0;
    uint32_t dataOffset_ = 0;
    std::vector<uint8_t> dataBytes_;
};

// The 16 bytes of `format`, as a fmt chunk stores them.
std::vector<uint8_t> FormatBody(const WaveFormat& format);
// The body FormatExtensible() writes.
std::vector<uint8_t> ExtensibleFormatBody(uint16_t subTag, uint16_t channels, uint32_t rate,
                                          uint16_t containerBits, uint16_t validBits,
                                          uint32_t channelMask);
// The body of the first chunk `id` at the top level of a RIFF file in memory, or empty when
// there is none; for reading back what other programs wrote.
std::vector<uint8_t> ChunkBody(const std::vector<uint8_t>& file, std::string_view id);

// The sample bytes of `frames` frames of `format`, as Samples::Staircase makes them. A sample
// takes (bits + 7) / 8 bytes; a frame takes that times nChannels.
std::vector<uint8_t> StaircaseSamples(const WaveFormat& format, uint32_t frames);
// Pseudo-random bytes, the same for the same seed.
std::vector<uint8_t> SeededBytes(uint32_t seed, size_t bytes);

// The whole file, or an empty vector when it cannot be read.
std::vector<uint8_t> ReadFileBytes(const std::string& path);
// Writes (replaces) the file. 1 on success.
int WriteFileBytes(const std::string& path, const std::vector<uint8_t>& bytes);

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it at the end.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + name.
    std::string File(std::string_view name) const;

private:
    std::string path_;
};
