#pragma once
// Where both header readers' walks read from. Internal to wave/; safe on any thread.
#include <cstdint>
#include <cstring>

#include "platform/File.h"

namespace wave_bytes {

// Where a walk reads from: an open file or bytes in memory. Every read names an absolute
// position and is refused unless all its bytes lie inside the source, so no size field can
// make the walk read outside the file.
class ByteSource {
public:
    explicit ByteSource(uint64_t size) : size_(size) {}
    virtual ~ByteSource() = default;
    uint64_t Size() const { return size_; }
    // Bytes from `position` to the end of the source, 0 past it.
    uint64_t Left(uint64_t position) const { return position < size_ ? size_ - position : 0; }
    // True when all `bytes` at `position` were read.
    bool ReadAt(uint64_t position, void* buffer, uint32_t bytes) {
        if (bytes > Left(position)) return false;
        return Fetch(position, buffer, bytes);
    }

private:
    virtual bool Fetch(uint64_t position, void* buffer, uint32_t bytes) = 0;
    uint64_t size_;
};

class FileSource : public ByteSource {
public:
    FileSource(const File& file, uint64_t size) : ByteSource(size), file_(file) {}

private:
    bool Fetch(uint64_t position, void* buffer, uint32_t bytes) override {
        return file_.ReadAt(position, buffer, bytes) == 1;
    }
    const File& file_;
};

class MemorySource : public ByteSource {
public:
    MemorySource(const uint8_t* data, uint64_t size) : ByteSource(size), data_(data) {}

private:
    bool Fetch(uint64_t position, void* buffer, uint32_t bytes) override {
        memcpy(buffer, data_ + position, bytes);
        return true;
    }
    const uint8_t* data_;
};

}  // namespace wave_bytes
