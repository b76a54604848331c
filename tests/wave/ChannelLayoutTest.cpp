// Speakers of a channel mask and the fmt body of a file of some of a file's channels.
#include "wave/ChannelLayout.h"

#include <gtest/gtest.h>

#include "tests/support/RiffBuilder.h"
#include "wave/SampleFormat.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t k51 = 0x3F;          // FL FR FC LFE BL BR
constexpr uint32_t kQuadSides = 0x603;  // FL FR SL SR

Bytes Plain(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    return FormatBody(RiffBuilder().Format(tag, channels, rate, bits).LastFormat());
}

TEST(ChannelLayout, SpeakerNamesAndTheirBits) {
    EXPECT_STREQ(SpeakerName(0x1), "FL");
    EXPECT_STREQ(SpeakerName(0x8), "LFE");
    EXPECT_STREQ(SpeakerName(0x20000), "TBR");
    for (uint32_t notOne : {0u, 0x3u, 0x40000u, 0x80000000u})
        EXPECT_EQ(SpeakerName(notOne), nullptr);
    for (uint32_t bit = 0; bit < 18; ++bit)
        EXPECT_EQ(SpeakerNamed(SpeakerName(1u << bit)), 1u << bit) << bit;
    EXPECT_EQ(SpeakerNamed("L"), 0x1u);
    EXPECT_EQ(SpeakerNamed("r"), 0x2u);
    EXPECT_EQ(SpeakerNamed("c"), 0x4u);
    EXPECT_EQ(SpeakerNamed("lfe"), 0x8u);
    for (const char* unknown : {"", "X", "FLL", "1", "LL"}) EXPECT_FALSE(SpeakerNamed(unknown));
}

TEST(ChannelLayout, ChannelsFeedTheMasksBitsInOrder) {
    struct Case {
        uint32_t mask;
        uint16_t channel;
        uint32_t speaker;
    };
    for (const Case& c : std::vector<Case>{{k51, 0, 0x1},
                                           {k51, 3, 0x8},
                                           {k51, 5, 0x20},
                                           {k51, 6, 0},  // a channel past the mask's bits
                                           {kQuadSides, 2, 0x200},
                                           {kQuadSides, 3, 0x400},
                                           {0, 0, 0},
                                           {0x80000000u, 0, 0x80000000u}}) {
        EXPECT_EQ(SpeakerOfChannel(c.mask, c.channel), c.speaker) << c.mask << " " << c.channel;
    }
}

TEST(ChannelLayout, AMaskOnlyWhenTheSpeakersRiseDistinct) {
    struct Case {
        std::vector<uint32_t> speakers;
        uint32_t mask;
    };
    for (const Case& c : std::vector<Case>{{{0x1}, 0x1},
                                           {{0x8}, 0x8},
                                           {{0x1, 0x2}, 0x3},
                                           {{0x1, 0x4, 0x200}, 0x205},
                                           {{0x2, 0x1}, 0},   // another order than the mask's
                                           {{0x1, 0x1}, 0},   // one speaker twice
                                           {{0x1, 0}, 0},     // a channel of no speaker
                                           {{0x3}, 0},        // not one speaker
                                           {{}, 0}}) {
        EXPECT_EQ(MaskOfSpeakers(c.speakers), c.mask);
    }
}

TEST(ChannelLayout, FmtForFewerAndMoreChannelsKeepsEverythingElse) {
    struct Case {
        const char* name;
        Bytes body;
        uint16_t channels;
        uint32_t mask;
    };
    const std::vector<Case> cases = {
        {"plain 16-bit stereo to mono", Plain(1, 2, 44100, 16), 1, 0},
        {"plain 24-bit mono to 8", Plain(1, 1, 48000, 24), 8, 0},
        {"18-byte float to 3", [] {
             Bytes b = Plain(3, 2, 96000, 32);
             b.insert(b.end(), {0, 0});
             return b;
         }(), 3, 0},
        {"extensible 20 in 24, 5.1 to LFE", ExtensibleFormatBody(1, 6, 48000, 24, 20, k51), 1, 0x8},
        {"extensible double, 64 channels to 2", ExtensibleFormatBody(3, 64, 192000, 64, 64, 0), 2,
         0x3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes fixed = FmtForChannels(c.body, c.channels, c.mask);
        ASSERT_EQ(fixed.size(), c.body.size());
        SampleFormat before, after;
        ASSERT_TRUE(DescribeSampleFormat(c.body.data(), c.body.size(), &before));
        ASSERT_TRUE(DescribeSampleFormat(fixed.data(), fixed.size(), &after));
        EXPECT_EQ(after.channels, c.channels);
        EXPECT_EQ(after.blockAlign, c.channels * before.containerBytes);
        EXPECT_EQ(LoadLittle32(fixed.data() + 8), before.rate * after.blockAlign);
        EXPECT_EQ(after.channelMask, before.extensible ? c.mask : 0);
        // Nothing else moves: tag, rate, bits, and all of an extension but the mask.
        Bytes expected = c.body;
        for (size_t at : {2, 3, 8, 9, 10, 11, 12, 13}) expected[at] = fixed[at];
        if (before.extensible)
            for (size_t at = 20; at < 24; ++at) expected[at] = fixed[at];
        EXPECT_EQ(fixed, expected);
    }
}

}  // namespace
