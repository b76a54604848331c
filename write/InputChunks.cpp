#include "write/InputChunks.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "wave/WaveInfo.h"

namespace {

// A chunk body the fix-ups read is a few kilobytes; one past this is left as it is.
constexpr uint64_t kMostBodyBytes = 64u << 20;

// The kinds of chunk whose bodies the fix-ups rewrite or look into (fmt, for its rate).
bool FixupsRead(const char* id) {
    static const char* const ids[] = {"bext", "fact", "MD5 ", "cue ", "LIST", "smpl", "iXML",
                                      "_PMX", "fmt "};
    return std::any_of(std::begin(ids), std::end(ids),
                       [&](const char* known) { return std::memcmp(id, known, 4) == 0; });
}

}  // namespace

int ReadInputChunks(const File& file, InputChunks* chunks) {
    WaveInfo info;
    if (ReadWaveInfoOf(file, &info) != WaveReadResult::Read) return 0;
    for (const ChunkInfo& place : info.chunks) {
        Chunk chunk = MakeChunk(std::string_view(place.id, 4), {});
        const uint64_t bodyEnd = place.offset + 8 + place.size;
        if (FixupsRead(place.id)) {
            if (place.size > kMostBodyBytes || bodyEnd > info.fileSize) {
                std::memcpy(chunk.id, "    ", 4);
            } else {
                chunk.body.resize(place.size);
                if (place.size && !file.ReadAt(place.offset + 8, chunk.body.data(),
                                               uint32_t(place.size)))
                    return 0;
            }
        }
        chunks->chunks.push_back(std::move(chunk));
        chunks->from.push_back(place.offset);
        chunks->to.push_back(std::min(bodyEnd + (place.padded ? 1 : 0), info.fileSize));
    }
    return 1;
}
