#include "cli/DataStream.h"

#include <algorithm>

DataStream::DataStream(const std::string& path, uint64_t offset, uint64_t bytes)
    : in_(path, std::ios::binary), remaining_(bytes) {
    in_.seekg(std::streamoff(offset));
}

bool DataStream::Next(std::vector<uint8_t>* block) {
    block->resize(size_t(std::min(remaining_, kBlockBytes)));
    if (block->empty()) return bool(in_);
    in_.read(reinterpret_cast<char*>(block->data()), std::streamsize(block->size()));
    if (!in_) return false;
    remaining_ -= block->size();
    return true;
}
