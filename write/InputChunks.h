#pragma once
// The chunks of a writer's input, read for the metadata fix-ups (meta/MetaFixups.h): every chunk
// in file order and where it lies, with the bodies of the kinds the fix-ups rewrite or look into.
#include <cstdint>
#include <vector>

#include "meta/Chunk.h"
#include "platform/File.h"

// The others, and any chunk the file does not hold wholly, have an empty body (such a chunk also
// gets the id "    ", so that nothing rewrites it).
struct InputChunks {
    std::vector<Chunk> chunks;
    std::vector<uint64_t> from, to;  // the file bytes of each chunk, header and pad included
};
// 1 on success.
int ReadInputChunks(const File& file, InputChunks* chunks);
