#include "region/BlockChain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

// Walks the chain both ways and checks every link against its neighbour; returns the blocks
// in order. A broken link or a count that does not match fails the test.
std::vector<Block*> ExpectLinked(const BlockChain& chain) {
    std::vector<Block*> forward;
    const Block* head = &chain.head;
    EXPECT_EQ(head->data, nullptr);
    EXPECT_EQ(head->length, 0u);
    for (Block* b = head->next; b != head && forward.size() <= size_t(chain.count); b = b->next) {
        EXPECT_EQ(b->next->prev, b);
        EXPECT_EQ(b->data, reinterpret_cast<uint8_t*>(b + 1));
        forward.push_back(b);
    }
    EXPECT_EQ(forward.size(), size_t(chain.count));
    std::vector<Block*> backward;
    for (Block* b = head->prev; b != head && backward.size() <= size_t(chain.count); b = b->prev)
        backward.insert(backward.begin(), b);
    EXPECT_EQ(backward, forward);
    return forward;
}

int allocationsBeforeFailure = 0;

void* FailingAllocator(size_t bytes) {
    if (allocationsBeforeFailure-- == 0) return nullptr;
    return std::calloc(1, bytes);
}

class BlockChainTest : public ::testing::Test {
protected:
    void TearDown() override {
        SetBlockAllocator(nullptr);
        FreeChain(chain);
    }
    BlockChain chain;
};

TEST_F(BlockChainTest, EmptyChainPointsToItselfAndFirstBlockIsFirstAndLast) {
    ASSERT_EQ(InitChain(chain, 176400, 0), 1);
    EXPECT_EQ(chain.count, 0);
    EXPECT_EQ(chain.head.next, &chain.head);
    EXPECT_EQ(chain.head.prev, &chain.head);
    EXPECT_EQ(chain.blockBytes, 176400u);

    Block* block = AppendBlock(chain);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->next, &chain.head);
    EXPECT_EQ(block->prev, &chain.head);
    EXPECT_EQ(chain.head.next, block);
    EXPECT_EQ(chain.head.prev, block);
    EXPECT_EQ(block->length, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block->data) % alignof(Block), 0u);
    std::vector<uint8_t> zeros(176400, 0);
    EXPECT_EQ(std::vector<uint8_t>(block->data, block->data + 176400), zeros);
    ExpectLinked(chain);
}

TEST_F(BlockChainTest, AppendAndRemoveKeepOrderAndLinks) {
    ASSERT_EQ(InitChain(chain, 8000, 3), 1);
    std::vector<Block*> blocks = ExpectLinked(chain);
    ASSERT_EQ(blocks.size(), 3u);
    // Full payloads must not touch a neighbour's fields.
    for (Block* b : blocks) std::fill(b->data, b->data + chain.blockBytes, uint8_t{0xAB});
    Block* fourth = AppendBlock(chain);
    blocks.push_back(fourth);
    EXPECT_EQ(ExpectLinked(chain), blocks);

    RemoveLastBlock(chain);
    blocks.pop_back();
    EXPECT_EQ(ExpectLinked(chain), blocks);
    RemoveLastBlock(chain);
    blocks.pop_back();
    EXPECT_EQ(ExpectLinked(chain), blocks);

    FreeChain(chain);
    EXPECT_EQ(chain.count, 0);
    EXPECT_EQ(chain.head.next, &chain.head);
    EXPECT_EQ(chain.head.prev, &chain.head);
    // Removing from an empty chain changes nothing.
    RemoveLastBlock(chain);
    FreeChain(chain);
    EXPECT_EQ(chain.count, 0);
    EXPECT_EQ(chain.head.next, &chain.head);
}

TEST_F(BlockChainTest, NeverInitialisedChainFreesAndAppendsSafely) {
    FreeChain(chain);
    EXPECT_EQ(chain.count, 0);
    Block* block = AppendBlock(chain);
    ASSERT_NE(block, nullptr);
    ExpectLinked(chain);
}

TEST_F(BlockChainTest, ReinitFreesOldBlocksAndTakesNewSize) {
    ASSERT_EQ(InitChain(chain, 100, 4), 1);
    ASSERT_EQ(InitChain(chain, 8000, 2), 1);
    EXPECT_EQ(chain.blockBytes, 8000u);
    EXPECT_EQ(ExpectLinked(chain).size(), 2u);
}

TEST_F(BlockChainTest, FailedAppendLeavesChainAsItWas) {
    ASSERT_EQ(InitChain(chain, 64, 2), 1);
    std::vector<Block*> before = ExpectLinked(chain);
    allocationsBeforeFailure = 0;
    SetBlockAllocator(FailingAllocator);
    EXPECT_EQ(AppendBlock(chain), nullptr);
    EXPECT_EQ(ExpectLinked(chain), before);
}

TEST_F(BlockChainTest, FailureInsideInitChainLeavesItEmpty) {
    allocationsBeforeFailure = 2;  // the third of five appends fails
    SetBlockAllocator(FailingAllocator);
    EXPECT_EQ(InitChain(chain, 64, 5), 0);
    EXPECT_EQ(chain.count, 0);
    EXPECT_EQ(chain.head.next, &chain.head);
    EXPECT_EQ(chain.head.prev, &chain.head);
}

// A pointer into the chain stays good while the generation is the same: appends keep every
// block, and any free moves the generation on, so a reload behind a cursor is always seen.
TEST_F(BlockChainTest, GenerationMovesOnWhenABlockIsFreed) {
    EXPECT_EQ(chain.begin(), chain.end()) << "never initialised";
    ASSERT_EQ(InitChain(chain, 64, 3), 1);
    std::vector<Block*> walked;
    for (Block& block : chain)
        walked.push_back(&block);
    EXPECT_EQ(walked, ExpectLinked(chain));

    const uint64_t placed = chain.generation;
    ASSERT_NE(AppendBlock(chain), nullptr);
    EXPECT_EQ(chain.generation, placed);
    RemoveLastBlock(chain);
    EXPECT_NE(chain.generation, placed);
    const uint64_t afterRemove = chain.generation;
    ASSERT_EQ(InitChain(chain, 64, 0), 1);
    EXPECT_NE(chain.generation, afterRemove);
    EXPECT_EQ(chain.begin(), chain.end());
}

}  // namespace
