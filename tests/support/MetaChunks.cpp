#include "tests/support/MetaChunks.h"

#include <cstring>

#include "tests/support/RiffBuilder.h"
#include "wave/WaveInfo.h"

namespace {

void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

void PutText(std::vector<uint8_t>& out, const std::string& text, size_t width) {
    for (size_t i = 0; i < width; ++i) out.push_back(i < text.size() ? uint8_t(text[i]) : 0);
}

uint32_t Read32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}

std::vector<uint8_t> SubChunk(const char* id, const std::vector<uint8_t>& body) {
    std::vector<uint8_t> out(id, id + 4);
    Put32(out, uint32_t(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    if (body.size() % 2 == 1) out.push_back(0);
    return out;
}

std::vector<uint8_t> NamedText(uint32_t id, const std::string& text) {
    std::vector<uint8_t> body;
    Put32(body, id);
    PutText(body, text, text.size() + 1);
    return body;
}

}  // namespace

std::vector<uint8_t> BextBody(uint64_t timeReference, uint16_t version,
                              std::array<int16_t, 5> loudness, const std::string& codingHistory) {
    std::vector<uint8_t> body;
    PutText(body, "Take 12, scene 4, the long hallway", 256);
    PutText(body, "Field recorder", 32);
    PutText(body, "USID-0001-2026", 32);
    PutText(body, "2026-03-14", 10);
    PutText(body, "09:41:07", 8);
    Put32(body, uint32_t(timeReference));
    Put32(body, uint32_t(timeReference >> 32));
    Put16(body, version);
    for (int i = 0; i < 64; ++i) body.push_back(uint8_t(0x40 + i));
    for (int16_t value : loudness) Put16(body, uint16_t(value));
    for (int i = 0; i < 180; ++i) body.push_back(uint8_t(0xA0 + i % 16));  // reserved, not 0
    PutText(body, codingHistory, codingHistory.size());
    return body;
}

std::vector<uint8_t> FactBody(uint32_t sampleLength) {
    std::vector<uint8_t> body;
    Put32(body, sampleLength);
    return body;
}

CueRecord PointAt(uint32_t id, uint32_t frame) {
    return CueRecord{.id = id, .position = frame, .sampleOffset = frame};
}

std::vector<uint8_t> CueBody(const std::vector<CueRecord>& points) {
    std::vector<uint8_t> body;
    Put32(body, uint32_t(points.size()));
    for (const CueRecord& p : points) {
        Put32(body, p.id);
        Put32(body, p.position);
        PutText(body, p.chunkId, 4);
        Put32(body, p.chunkStart);
        Put32(body, p.blockStart);
        Put32(body, p.sampleOffset);
    }
    return body;
}

std::vector<CueRecord> CueRecordsOf(const std::vector<uint8_t>& body) {
    std::vector<CueRecord> points;
    for (size_t at = 4; at + 24 <= body.size() && points.size() < Read32(body, 0); at += 24)
        points.push_back(CueRecord{Read32(body, at), Read32(body, at + 4),
                                   std::string(body.begin() + at + 8, body.begin() + at + 12),
                                   Read32(body, at + 12), Read32(body, at + 16),
                                   Read32(body, at + 20)});
    return points;
}

std::vector<uint8_t> Labl(uint32_t id, const std::string& text) {
    return SubChunk("labl", NamedText(id, text));
}

std::vector<uint8_t> Note(uint32_t id, const std::string& text) {
    return SubChunk("note", NamedText(id, text));
}

std::vector<uint8_t> Ltxt(uint32_t id, uint32_t sampleLength, const std::string& text) {
    std::vector<uint8_t> body;
    Put32(body, id);
    Put32(body, sampleLength);
    body.insert(body.end(), {'r', 'g', 'n', ' '});  // purpose
    for (uint16_t v : {uint16_t(49), uint16_t(9), uint16_t(1), uint16_t(1252)}) Put16(body, v);
    PutText(body, text, text.size() + 1);
    return SubChunk("ltxt", body);
}

std::vector<uint8_t> AdtlBody(const std::vector<std::vector<uint8_t>>& entries) {
    std::vector<uint8_t> body{'a', 'd', 't', 'l'};
    for (const auto& entry : entries) body.insert(body.end(), entry.begin(), entry.end());
    return body;
}

std::vector<AdtlEntry> AdtlEntriesOf(const std::vector<uint8_t>& listBody) {
    std::vector<AdtlEntry> entries;
    size_t at = 4;
    while (at + 12 <= listBody.size()) {
        const uint32_t size = Read32(listBody, at + 4);
        if (at + 8 + size > listBody.size()) break;
        AdtlEntry entry{std::string(listBody.begin() + at, listBody.begin() + at + 4),
                        Read32(listBody, at + 8), 0, ""};
        const size_t textAt = entry.kind == "ltxt" ? at + 28 : at + 12;
        if (entry.kind == "ltxt") entry.length = Read32(listBody, at + 12);
        if (textAt < at + 8 + size)
            entry.text = std::string(reinterpret_cast<const char*>(listBody.data() + textAt));
        entries.push_back(entry);
        at += 8 + size + (size & 1);
    }
    return entries;
}

std::vector<uint8_t> SmplBody(const std::vector<Loop>& loops,
                              const std::vector<uint8_t>& samplerData, uint32_t smpteOffset) {
    std::vector<uint8_t> body;
    for (uint32_t v : {0x01000047u, 0x2Au, 22676u, 60u, 0u, 25u, smpteOffset}) Put32(body, v);
    Put32(body, uint32_t(loops.size()));
    Put32(body, uint32_t(samplerData.size()));
    for (const Loop& loop : loops)
        for (uint32_t v : {loop.id, 0u, loop.start, loop.end, 0u, 3u}) Put32(body, v);
    body.insert(body.end(), samplerData.begin(), samplerData.end());
    return body;
}

std::vector<Loop> LoopsOf(const std::vector<uint8_t>& smplBody) {
    std::vector<Loop> loops;
    const uint32_t count = Read32(smplBody, 28);
    for (size_t at = 36; at + 24 <= smplBody.size() && loops.size() < count; at += 24)
        loops.push_back(Loop{Read32(smplBody, at), Read32(smplBody, at + 8),
                             Read32(smplBody, at + 12)});
    return loops;
}

std::vector<uint8_t> IxmlBody(uint64_t samplesSinceMidnight) {
    return TextBytes(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BWFXML><IXML_VERSION>1.61</IXML_VERSION>"
        "<PROJECT>Hallway</PROJECT><SPEED><TIMECODE_RATE>25/1</TIMECODE_RATE>"
        "<TIMECODE_FLAG>NDF</TIMECODE_FLAG><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI>" +
        std::to_string(samplesSinceMidnight >> 32) +
        "</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI><TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO>" +
        std::to_string(samplesSinceMidnight & 0xFFFFFFFFu) +
        "</TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO></SPEED></BWFXML>\n");
}

std::vector<uint8_t> IxmlTracksBody(const std::vector<std::string>& names,
                                    const std::vector<uint32_t>& channelIndexes) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<BWFXML>\n"
                       "\t<PROJECT>Hallway</PROJECT>\n\t<TRACK_LIST>\n\t\t<TRACK_COUNT>" +
                       std::to_string(names.size()) + "</TRACK_COUNT>\n";
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string index = std::to_string(i + 1);
        const std::string channel =
            i < channelIndexes.size() ? std::to_string(channelIndexes[i]) : index;
        text += "\t\t<TRACK>\n\t\t\t<CHANNEL_INDEX>" + channel + "</CHANNEL_INDEX>\n"
                "\t\t\t<INTERLEAVE_INDEX>" + index + "</INTERLEAVE_INDEX>\n\t\t\t<NAME>" +
                names[i] + "</NAME>\n\t\t</TRACK>\n";
    }
    return TextBytes(text + "\t</TRACK_LIST>\n\t<SCENE>12A</SCENE>\n</BWFXML>\n");
}

std::vector<uint8_t> XmpBody(const std::string& timeValue, bool asElement) {
    const std::string timecode =
        asElement ? "<xmpDM:startTimecode rdf:parseType=\"Resource\"><xmpDM:timeFormat>"
                    "25Timecode</xmpDM:timeFormat><xmpDM:timeValue>" + timeValue +
                        "</xmpDM:timeValue></xmpDM:startTimecode>"
                  : "<xmpDM:startTimecode xmpDM:timeFormat=\"25Timecode\" xmpDM:timeValue=\"" +
                        timeValue + "\"/>";
    return TextBytes("<x:xmpmeta><rdf:RDF><rdf:Description>" +
                     timecode + "</rdf:Description></rdf:RDF></x:xmpmeta>");
}

std::vector<uint8_t> TextBytes(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

std::vector<uint8_t> FirstBodyOf(const std::string& path, const char* id) {
    WaveInfo info;
    if (ReadWaveInfo(path.c_str(), &info) != WaveReadResult::Read) return {};
    const std::vector<uint8_t> file = ReadFileBytes(path);
    for (const ChunkInfo& chunk : info.chunks)
        if (std::memcmp(chunk.id, id, 4) == 0)
            return {file.begin() + long(chunk.offset + 8),
                    file.begin() + long(chunk.offset + 8 + chunk.size)};
    return {};
}

uint64_t TimeReferenceOf(const std::vector<uint8_t>& bextBody) {
    return Read32(bextBody, 338) | uint64_t{Read32(bextBody, 342)} << 32;
}

uint32_t SampleCountOf(const std::vector<uint8_t>& factBody) { return Read32(factBody, 0); }
