#pragma once
// Builds and reads the bodies of the metadata chunks for tests: bext, fact, cue, adtl entries,
// smpl, iXML and XMP. Bodies only; put them in a file with RiffBuilder::Chunk or in a
// std::vector<Chunk>.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

// The loudness fields of a bext chunk as its writer leaves them when it measured nothing.
constexpr std::array<int16_t, 5> kLoudnessUnused{0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF, 0x7FFF};

// A bext body of version `version`: recognisable text in every field, a UMID of bytes 0x40…,
// the five loudness fields, and `codingHistory` after the 602 fixed bytes.
std::vector<uint8_t> BextBody(uint64_t timeReference, uint16_t version = 2,
                              std::array<int16_t, 5> loudness = kLoudnessUnused,
                              const std::string& codingHistory = "A=PCM,F=48000,W=24\r\n");

std::vector<uint8_t> FactBody(uint32_t sampleLength);

// A cue point record as stored.
struct CueRecord {
    uint32_t id = 0;
    uint32_t position = 0;
    std::string chunkId = "data";
    uint32_t chunkStart = 0;
    uint32_t blockStart = 0;
    uint32_t sampleOffset = 0;
    bool operator==(const CueRecord&) const = default;
};
// A point at `frame` of the data chunk, as recorders write it (position = offset = frame).
CueRecord PointAt(uint32_t id, uint32_t frame);
std::vector<uint8_t> CueBody(const std::vector<CueRecord>& points);
// The records of a cue body (as many as fit).
std::vector<CueRecord> CueRecordsOf(const std::vector<uint8_t>& body);

// adtl sub-chunks with their pad bytes.
std::vector<uint8_t> Labl(uint32_t id, const std::string& text);
std::vector<uint8_t> Note(uint32_t id, const std::string& text);
std::vector<uint8_t> Ltxt(uint32_t id, uint32_t sampleLength, const std::string& text);
// A LIST body of type adtl holding the sub-chunks in order.
std::vector<uint8_t> AdtlBody(const std::vector<std::vector<uint8_t>>& entries);

// One entry of an adtl list as read back: kind ("labl"), point id, ltxt length (else 0), text.
struct AdtlEntry {
    std::string kind;
    uint32_t id = 0;
    uint32_t length = 0;
    std::string text;
    bool operator==(const AdtlEntry&) const = default;
};
std::vector<AdtlEntry> AdtlEntriesOf(const std::vector<uint8_t>& listBody);

struct Loop {
    uint32_t id = 0;
    uint32_t start = 0;
    uint32_t end = 0;  // the loop's last frame
    bool operator==(const Loop&) const = default;
};
// A smpl body: a sampler header with recognisable values and `smpteOffset`, the loops, then
// `samplerData` (cbSamplerData says its size).
std::vector<uint8_t> SmplBody(const std::vector<Loop>& loops,
                              const std::vector<uint8_t>& samplerData = {},
                              uint32_t smpteOffset = 0);
std::vector<Loop> LoopsOf(const std::vector<uint8_t>& smplBody);

// An iXML document whose timestamp is `samplesSinceMidnight`.
std::vector<uint8_t> IxmlBody(uint64_t samplesSinceMidnight);
// An iXML document with a track list of one track per name, as a recorder writes it: one element
// a line, indented with tabs, each track's INTERLEAVE_INDEX its place from 1 and its
// CHANNEL_INDEX the same, or the one `channelIndexes` gives.
std::vector<uint8_t> IxmlTracksBody(const std::vector<std::string>& names,
                                    const std::vector<uint32_t>& channelIndexes = {});
// An XMP packet whose start timecode is `timeValue`, as an attribute or as an element.
std::vector<uint8_t> XmpBody(const std::string& timeValue, bool asElement = false);

std::vector<uint8_t> TextBytes(const std::string& text);

// The body of the first chunk `id` (4 bytes) of the wave file at `path`; empty when it has none.
std::vector<uint8_t> FirstBodyOf(const std::string& path, const char* id);
// The bext TimeReference of a bext body and the sample count of a fact body.
uint64_t TimeReferenceOf(const std::vector<uint8_t>& bextBody);
uint32_t SampleCountOf(const std::vector<uint8_t>& factBody);
