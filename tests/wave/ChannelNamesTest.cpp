#include "wave/ChannelNames.h"

#include <gtest/gtest.h>

namespace {

SampleFormat Format(uint16_t channels, bool extensible, uint32_t mask) {
    SampleFormat format;
    format.channels = channels;
    format.extensible = extensible;
    format.channelMask = mask;
    return format;
}

TEST(ChannelNames, FromTheMaskElseNumbered) {
    using Names = std::vector<std::string>;
    const struct {
        const char* what;
        SampleFormat format;
        Names names;
    } cases[] = {
        {"plain stereo", Format(2, false, 0), {"L", "R"}},
        {"plain mono", Format(1, false, 0), {"1"}},
        {"plain six", Format(6, false, 0), {"1", "2", "3", "4", "5", "6"}},
        {"5.1", Format(6, true, 0x3F), {"L", "R", "C", "LFE", "Ls", "Rs"}},
        {"7.1", Format(8, true, 0x63F), {"L", "R", "C", "LFE", "Ls", "Rs", "Lss", "Rss"}},
        {"extensible stereo without a mask", Format(2, true, 0), {"1", "2"}},
        {"a mask shorter than the channels", Format(4, true, 0x3), {"L", "R", "3", "4"}},
        {"centre only", Format(1, true, 0x4), {"C"}},
    };
    for (const auto& c : cases) EXPECT_EQ(ChannelNames(c.format), c.names) << c.what;
}

}  // namespace
