#include "wave/CuePoints.h"

#include <algorithm>
#include <cstring>
#include <fstream>

namespace {

// A cue chunk or a LIST chunk larger than this is not read: no real file comes near it.
constexpr uint64_t kMaxChunkBytes = 64ull << 20;
constexpr size_t kCueEntryBytes = 24;
constexpr size_t kSampleOffsetAt = 20;  // within a cue entry

bool IsChunk(const ChunkInfo& chunk, const char* id) { return std::memcmp(chunk.id, id, 4) == 0; }

bool ReadBody(const char* path, const ChunkInfo& chunk, std::vector<uint8_t>* body) {
    if (chunk.size > kMaxChunkBytes) return false;
    std::ifstream in(path, std::ios::binary);
    body->resize(chunk.size);
    in.seekg(std::streamoff(chunk.offset + 8));
    in.read(reinterpret_cast<char*>(body->data()), std::streamsize(body->size()));
    return bool(in);
}

// What an adtl list body (after its "adtl" type) says of its cue ids: labl texts and ltxt
// region lengths.
struct AdtlTexts {
    std::map<uint32_t, std::string> labels;
    std::map<uint32_t, uint64_t> lengths;
};

AdtlTexts ReadAdtl(const std::vector<uint8_t>& adtl) {
    AdtlTexts texts;
    for (size_t at = 0; at + 8 <= adtl.size();) {
        const uint32_t size = LoadLittle32(&adtl[at + 4]);
        if (size > adtl.size() - at - 8) break;
        if (std::memcmp(&adtl[at], "labl", 4) == 0 && size >= 4) {
            const char* text = reinterpret_cast<const char*>(&adtl[at + 12]);
            texts.labels.emplace(LoadLittle32(&adtl[at + 8]),
                                 std::string(text, strnlen(text, size - 4)));
        } else if (std::memcmp(&adtl[at], "ltxt", 4) == 0 && size >= 8) {
            texts.lengths.emplace(LoadLittle32(&adtl[at + 8]), LoadLittle32(&adtl[at + 12]));
        }
        at += 8 + size + (size & 1);
    }
    return texts;
}

}  // namespace

CuePoints ParseCues(const std::vector<uint8_t>& cueBody, const std::vector<uint8_t>& adtlBody) {
    CuePoints cues;
    if (cueBody.size() < 4) return cues;
    const AdtlTexts adtl = ReadAdtl(adtlBody);
    const uint64_t stored = LoadLittle32(cueBody.data());
    const uint64_t count = std::min<uint64_t>(stored, (cueBody.size() - 4) / kCueEntryBytes);
    for (uint64_t i = 0; i < count; ++i) {
        const uint8_t* entry = cueBody.data() + 4 + i * kCueEntryBytes;
        const uint64_t frame = LoadLittle32(entry + kSampleOffsetAt);
        cues.frames.push_back(frame);
        const uint32_t id = LoadLittle32(entry);
        if (const auto label = adtl.labels.find(id); label != adtl.labels.end())
            cues.labels.emplace(frame, label->second);
        if (const auto length = adtl.lengths.find(id); length != adtl.lengths.end())
            cues.lengths.emplace(frame, length->second);
    }
    return cues;
}

std::optional<CuePoints> ReadCuePoints(const char* path, const WaveInfo& info) {
    std::vector<uint8_t> cueBody, adtlBody;
    for (const ChunkInfo& chunk : info.chunks) {
        if (IsChunk(chunk, "cue ") && cueBody.empty()) {
            if (!ReadBody(path, chunk, &cueBody)) return std::nullopt;
        } else if (IsChunk(chunk, "LIST") && adtlBody.empty()) {
            std::vector<uint8_t> list;
            if (!ReadBody(path, chunk, &list)) return std::nullopt;
            if (list.size() >= 4 && std::memcmp(list.data(), "adtl", 4) == 0)
                adtlBody.assign(list.begin() + 4, list.end());
        }
    }
    return ParseCues(cueBody, adtlBody);
}

std::vector<uint64_t> CueSplitPoints(const CuePoints& cues, uint64_t frames) {
    std::vector<uint64_t> points;
    for (uint64_t frame : cues.frames)
        if (frame > 0 && frame < frames) points.push_back(frame);
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    return points;
}
