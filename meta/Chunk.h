#pragma once
// A chunk of a wave file as bytes, and the frame arithmetic the metadata fix-ups share. The
// fix-ups are pure: they read and return chunk bodies and never touch a file.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "meta/FixupReport.h"

struct Chunk {
    char id[4];                 // as stored, blanks kept ("cue ")
    std::vector<uint8_t> body;  // the body without its pad byte; empty for the data chunk
};

// Makes a chunk from a 4-byte id ("bext", "cue ").
Chunk MakeChunk(std::string_view id, std::vector<uint8_t> body);
// Whether the chunk's id is `id` (4 bytes).
inline bool HasId(const Chunk& chunk, std::string_view id) {
    return id.size() == 4 && std::memcmp(chunk.id, id.data(), 4) == 0;
}

// How the frames of one input land in an output: the input's frames [begin, end) become the
// output's frames from outputStart on. A split part is {first, end, 0}; a join's second file
// is {0, its frames, the first file's frames}.
struct FrameWindow {
    uint64_t begin = 0;
    uint64_t end = 0;  // exclusive
    uint64_t outputStart = 0;

    bool Holds(uint64_t frame) const { return frame >= begin && frame < end; }
    // The output frame of an input frame that Holds().
    uint64_t Map(uint64_t frame) const { return frame - begin + outputStart; }
    // The output's frame just past the window.
    uint64_t OutputEnd() const { return end - begin + outputStart; }
};


// Little-endian fields inside a body; the caller has checked that the bytes are there.
inline uint16_t Get16(const std::vector<uint8_t>& b, size_t at) {
    return uint16_t(b[at] | b[at + 1] << 8);
}
inline uint32_t Get32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
inline uint64_t Get64(const std::vector<uint8_t>& b, size_t at) {
    return uint64_t(Get32(b, at)) | uint64_t(Get32(b, at + 4)) << 32;
}
inline void Set32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}
inline void Set64(std::vector<uint8_t>& b, size_t at, uint64_t v) {
    Set32(b, at, uint32_t(v));
    Set32(b, at + 4, uint32_t(v >> 32));
}
