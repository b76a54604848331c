#include "cli/SplitParts.h"

#include <gtest/gtest.h>


namespace {

TEST(SplitParts, KeepListsAreOneBasedPartNumbers) {
    EXPECT_EQ(ParseKeep("1,3"), (std::optional<std::set<uint64_t>>({1, 3})));
    EXPECT_EQ(ParseKeep("3,1,3"), (std::optional<std::set<uint64_t>>({1, 3})));
    for (const char* bad : {"", "0", "1,0", "-1", "+1", "1,", ",1", "a", "1.5", "1 "})
        EXPECT_FALSE(ParseKeep(bad)) << bad;
}

TEST(SplitParts, EveryLengthLeavesAShorterLastPart) {
    EXPECT_EQ(EveryPoints(4, 10), (std::vector<uint64_t>{4, 8}));
    EXPECT_EQ(EveryPoints(5, 10), (std::vector<uint64_t>{5}));
    EXPECT_EQ(EveryPoints(10, 10), (std::vector<uint64_t>{}));
    EXPECT_EQ(EveryPoints(1, 3), (std::vector<uint64_t>{1, 2}));
    const uint64_t huge = UINT64_MAX - 1;
    EXPECT_EQ(EveryPoints(huge / 2 + 1, huge), (std::vector<uint64_t>{huge / 2 + 1}));
}

}  // namespace
