#pragma once
// Bodies of "cue " chunks and LIST/adtl "labl" entries for tests.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

inline void PutLittle32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 0; shift < 32; shift += 8) out.push_back(uint8_t(v >> shift));
}

// A cue chunk body of (id, sample offset) entries.
inline std::vector<uint8_t> CueBody(std::initializer_list<std::pair<uint32_t, uint32_t>> cues) {
    std::vector<uint8_t> body;
    PutLittle32(body, uint32_t(cues.size()));
    for (auto [id, offset] : cues) {
        PutLittle32(body, id);
        PutLittle32(body, offset);  // position in the play order
        body.insert(body.end(), {'d', 'a', 't', 'a'});
        PutLittle32(body, 0);
        PutLittle32(body, 0);
        PutLittle32(body, offset);
    }
    return body;
}

// Appends a labl entry for cue `id` to an adtl list body.
inline void AddLabel(std::vector<uint8_t>& adtl, uint32_t id, const std::string& text) {
    adtl.insert(adtl.end(), {'l', 'a', 'b', 'l'});
    const uint32_t size = uint32_t(4 + text.size() + 1);
    PutLittle32(adtl, size);
    PutLittle32(adtl, id);
    adtl.insert(adtl.end(), text.begin(), text.end());
    adtl.push_back(0);
    if (size & 1) adtl.push_back(0);
}

// A LIST chunk body of type adtl holding `entries`.
inline std::vector<uint8_t> AdtlList(const std::vector<uint8_t>& entries) {
    const std::string type = "adtl";
    std::vector<uint8_t> body(type.begin(), type.end());
    body.insert(body.end(), entries.begin(), entries.end());
    return body;
}
