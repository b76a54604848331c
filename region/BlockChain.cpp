#include "region/BlockChain.h"

#include <cstdlib>

namespace {

void* DefaultAllocate(size_t bytes) { return std::calloc(1, bytes); }

BlockAllocator allocateBlock = DefaultAllocate;

// The payload starts right behind the fields; sizeof(Block) is a multiple of its alignment,
// so the payload is as aligned as the fields (any sample type fits).
static_assert(sizeof(Block) % alignof(Block) == 0);

void LinkHeadToItself(BlockChain& chain) {
    chain.head.next = &chain.head;
    chain.head.prev = &chain.head;
}

}  // namespace

void SetBlockAllocator(BlockAllocator allocator) {
    allocateBlock = allocator ? allocator : DefaultAllocate;
}

Block* AppendBlock(BlockChain& chain) {
    // A chain never initialised has null links; make it empty before linking into it.
    if (!chain.head.next) LinkHeadToItself(chain);
    void* memory = allocateBlock(sizeof(Block) + chain.blockBytes);
    if (!memory) return nullptr;
    Block* block = static_cast<Block*>(memory);
    block->data = reinterpret_cast<uint8_t*>(block + 1);
    block->length = 0;
    block->prev = chain.head.prev;
    block->next = &chain.head;
    chain.head.prev->next = block;
    chain.head.prev = block;
    ++chain.count;
    return block;
}

void RemoveLastBlock(BlockChain& chain) {
    if (chain.count == 0) return;
    Block* last = chain.head.prev;
    last->prev->next = &chain.head;
    chain.head.prev = last->prev;
    std::free(last);
    --chain.count;
    ++chain.generation;
}

void FreeChain(BlockChain& chain) {
    while (chain.count != 0) RemoveLastBlock(chain);
}

int InitChain(BlockChain& chain, uint32_t blockBytes, int count) {
    FreeChain(chain);
    LinkHeadToItself(chain);
    chain.blockBytes = blockBytes;
    for (int i = 0; i < count; ++i) {
        if (!AppendBlock(chain)) {
            FreeChain(chain);
            return 0;
        }
    }
    return 1;
}
