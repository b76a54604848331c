#include "meta/Chunk.h"

Chunk MakeChunk(std::string_view id, std::vector<uint8_t> body) {
    Chunk chunk{{' ', ' ', ' ', ' '}, std::move(body)};
    std::memcpy(chunk.id, id.data(), id.size() < 4 ? id.size() : 4);
    return chunk;
}
