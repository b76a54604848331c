#include "cli/InfoMetadata.h"

#include <cstring>
#include <fstream>
#include <pugixml.hpp>

#include "wave/CuePoints.h"

namespace {

constexpr uint64_t kMaxBodyBytes = 16ull << 20;  // no bext or iXML comes near it

// bext: Description 256, Originator 32, OriginatorReference 32, OriginationDate 10,
// OriginationTime 8, TimeReference 8 bytes (low word first).
constexpr size_t kDescriptionAt = 0, kOriginatorAt = 256, kReferenceAt = 288, kDateAt = 320,
                 kTimeAt = 330, kTimeReferenceAt = 338;

// The text of a fixed field: up to its first NUL, within the body.
std::string Field(const std::vector<uint8_t>& body, size_t at, size_t bytes) {
    if (at >= body.size()) return "";
    const char* text = reinterpret_cast<const char*>(body.data() + at);
    return std::string(text, strnlen(text, std::min(bytes, body.size() - at)));
}

std::optional<std::vector<uint8_t>> ReadBody(const std::string& path, const ChunkInfo& chunk) {
    if (chunk.size > kMaxBodyBytes) return std::nullopt;
    std::vector<uint8_t> body(chunk.size);
    std::ifstream in(path, std::ios::binary);
    in.seekg(std::streamoff(chunk.offset + 8));
    in.read(reinterpret_cast<char*>(body.data()), std::streamsize(body.size()));
    if (!in) return std::nullopt;
    return body;
}

const ChunkInfo* FirstChunk(const WaveInfo& info, const char* id) {
    for (const ChunkInfo& chunk : info.chunks)
        if (std::memcmp(chunk.id, id, 4) == 0) return &chunk;
    return nullptr;
}

std::string Text(const pugi::xml_node& node, const char* name) {
    return node.child(name).text().as_string();
}

}  // namespace

BextFields ParseBext(const std::vector<uint8_t>& body) {
    BextFields fields{Field(body, kDescriptionAt, 256), Field(body, kOriginatorAt, 32),
                      Field(body, kReferenceAt, 32),    Field(body, kDateAt, 10),
                      Field(body, kTimeAt, 8),          std::nullopt};
    if (body.size() >= kTimeReferenceAt + 8) {
        uint64_t reference = 0;
        for (int i = 7; i >= 0; --i) reference = reference << 8 | body[kTimeReferenceAt + i];
        fields.timeReference = reference;
    }
    return fields;
}

std::optional<IxmlNames> ParseIxml(const std::vector<uint8_t>& body) {
    // pugixml neither fetches nor expands external entities: the text is all it reads.
    pugi::xml_document document;
    if (!document.load_buffer(body.data(), body.size())) return std::nullopt;
    const pugi::xml_node root = document.child("BWFXML");
    if (!root) return std::nullopt;
    IxmlNames names{Text(root, "PROJECT"), Text(root, "SCENE"), Text(root, "TAKE"), {}};
    for (const pugi::xml_node& track : root.child("TRACK_LIST").children("TRACK"))
        names.tracks.push_back(Text(track, "NAME"));
    return names;
}

std::optional<std::vector<uint8_t>> ReadFirstChunkBody(const std::string& path,
                                                       const WaveInfo& info, const char* id) {
    const ChunkInfo* chunk = FirstChunk(info, id);
    return chunk ? ReadBody(path, *chunk) : std::nullopt;
}

InfoMetadata ReadInfoMetadata(const std::string& path, const WaveInfo& info) {
    InfoMetadata metadata;
    if (const std::optional<std::vector<uint8_t>> body = ReadFirstChunkBody(path, info, "bext"))
        metadata.bext = ParseBext(*body);
    if (const std::optional<std::vector<uint8_t>> body = ReadFirstChunkBody(path, info, "iXML"))
        metadata.ixml = ParseIxml(*body);
    if (const std::optional<CuePoints> cues = ReadCuePoints(path.c_str(), info))
        for (uint64_t frame : cues->frames) {
            const auto label = cues->labels.find(frame);
            metadata.cues.push_back({frame, label == cues->labels.end() ? "" : label->second});
        }
    return metadata;
}
