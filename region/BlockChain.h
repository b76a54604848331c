#pragma once
// The edit region in memory: a circular, doubly linked chain of one-second blocks closed by a
// head link without payload. Only the UI thread touches it.
#include <cstddef>
#include <cstdint>

struct Block {
    uint8_t* data;    // payload, directly behind these fields in the same allocation
    uint32_t length;  // valid bytes in the payload, at most blockBytes
    Block* next;      // the following block, or &head after the last
    Block* prev;      // the preceding block, or &head before the first
};

// Walks the blocks from the first to the last.
struct BlockIterator {
    Block* block;
    Block& operator*() const { return *block; }
    Block* operator->() const { return block; }
    BlockIterator& operator++() {
        block = block->next;
        return *this;
    }
    bool operator==(const BlockIterator&) const = default;
};

struct BlockChain {
    Block head{nullptr, 0, nullptr, nullptr};  // data null and length 0 at all times
    int32_t count = 0;
    uint32_t blockBytes = 0;
    // Counts up whenever a block is freed: a pointer into the chain taken at one generation
    // points at a live block as long as the generation is still the same.
    uint64_t generation = 0;

    // An empty or never initialised chain has begin() == end().
    BlockIterator begin() { return {count ? head.next : &head}; }
    BlockIterator end() { return {&head}; }
};

// Where the region lies in the file, in frames.
struct EditRegion {
    uint32_t regionStart = 0;   // absolute frame, a whole second
    uint32_t regionLength = 0;  // frames held in the chain
};

// FreeChain, reset head, store blockBytes, append `count` blocks. 1 on success; on a failed
// append every block made is freed and the result is 0.
int InitChain(BlockChain& chain, uint32_t blockBytes, int count);
// One zero-filled allocation of fields plus blockBytes, linked at the end; null (chain
// unchanged) when the allocation fails.
Block* AppendBlock(BlockChain& chain);
void RemoveLastBlock(BlockChain& chain);
void FreeChain(BlockChain& chain);

// Test seam: the allocator AppendBlock uses (calloc-like: zero-filled, null on failure; the
// chain releases blocks with free()).
using BlockAllocator = void* (*)(size_t bytes);
void SetBlockAllocator(BlockAllocator allocator);  // null restores the default
