#pragma once
// Reads a span of a file's bytes from the start to the end in blocks: the samples of a data
// chunk for hashing and comparing.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

class DataStream {
public:
    // The `bytes` bytes of `path` from `offset`. Opening failures show at the first Next().
    DataStream(const std::string& path, uint64_t offset, uint64_t bytes);

    // The next block (at most kBlockBytes), empty at the end of the span. False when the
    // file cannot be read or ends before the span does.
    bool Next(std::vector<uint8_t>* block);

    static constexpr uint64_t kBlockBytes = 4u << 20;

private:
    std::ifstream in_;
    uint64_t remaining_;
};
