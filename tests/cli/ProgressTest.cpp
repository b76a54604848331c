#include <gtest/gtest.h>

#include "cli/Progress.h"

namespace {

TEST(Progress, LineShowsPercentRateAndTimeLeftWithinEightyColumns) {
    EXPECT_EQ(ProgressLine(50'000'000, 200'000'000, 1.0),
              " 25% [#######-----------------------]    50.0 MB/s  0:03 left");
    EXPECT_EQ(ProgressLine(0, 100, 0.0),
              "  0% [------------------------------]     0.0 MB/s  --:-- left");
    const std::string slow = ProgressLine(1, uint64_t(1) << 40, 1.0);
    EXPECT_NE(slow.find(":"), std::string::npos);
    EXPECT_LE(slow.size(), 79u);
}

}  // namespace
