// --take lists and the names of the files of channels: tables of what a user types and what the
// command makes of it.
#include <gtest/gtest.h>

#include "cli/ChannelNames.h"
#include "cli/ChannelTakes.h"

namespace {

using Files = std::vector<std::vector<uint16_t>>;

constexpr uint32_t k51 = 0x3F;  // FL FR FC LFE BL BR

std::optional<Files> Taken(const std::string& list, uint16_t channels, uint32_t mask,
                           std::string* fault) {
    const std::optional<TakeList> takes = ParseTakeList(list, fault);
    if (!takes) return std::nullopt;
    return ResolveTakes(*takes, channels, mask, fault);
}

TEST(ChannelTakes, ListsTheUserTypes) {
    struct Case {
        const char* list;
        Files files;  // 0-based
    };
    for (const Case& c : std::vector<Case>{{"1", {{0}}},
                                           {"1,3-4", {{0}, {2}, {3}}},
                                           {"L,R", {{0}, {1}}},
                                           {"lfe,c", {{3}, {2}}},
                                           {"1+2", {{0, 1}}},
                                           {"R+L,BL+BR+FC", {{1, 0}, {4, 5, 2}}},
                                           {"6,6", {{5}, {5}}},
                                           {"2-2", {{1}}}}) {
        std::string fault;
        EXPECT_EQ(Taken(c.list, 6, k51, &fault), c.files) << c.list << ": " << fault;
    }
}

TEST(ChannelTakes, FaultsNameWhatIsWrong) {
    struct Case {
        std::string list;
        uint32_t mask;
        const char* fault;
    };
    std::string sixtyFive = "1";
    for (int i = 0; i < 64; ++i) sixtyFive += "+1";
    for (const Case& c : std::vector<Case>{
             {"", k51, "\"\" is not a channel"},
             {"1,,2", k51, "\"\" is not a channel"},
             {"0", k51, "\"0\" is not a channel"},
             {"4-2", k51, "\"4-2\" is not a channel"},
             {"1-2+3", k51, "\"1-2+3\" is not a channel"},
             {"1+", k51, "\"1+\" is not a channel"},
             {"X", k51, "\"X\" is not a channel"},
             {"-1", k51, "\"-1\" is not a channel"},
             {"99999", k51, "\"99999\" is not a channel"},
             {"7", k51, "--take 7: the file has 6 channels"},
             {"1+7", k51, "--take 7: the file has 6 channels"},
             {"SL", k51, "--take SL: no channel of the file feeds that speaker"},
             {"L", 0, "--take L: no channel of the file feeds that speaker"},
             {sixtyFive, k51, "--take: a file of 65 channels; a file holds at most 64"},
         }) {
        std::string fault;
        EXPECT_FALSE(Taken(c.list, 6, c.mask, &fault)) << c.list;
        EXPECT_NE(fault.find(c.fault), std::string::npos) << c.list << ": " << fault;
    }
}

TEST(ChannelNames, TracksFromIxmlThenSpeakersThenNumbers) {
    const std::vector<std::string> ixml = {"Boom", "", "../../etc/x", ".hidden", "Boom", "a\nb"};
    EXPECT_EQ(TrackLabels({{0}, {1}, {2}, {3}, {4}, {5}, {0, 1}}, ixml, 0x3),
              (std::vector<std::string>{"Boom", "FR", "___.._etc_x", "_hidden", "Boom-2", "a_b",
                                        "Boom+FR"}));
    EXPECT_EQ(TrackLabels({{0}, {2}, {2}}, {}, 0), (std::vector<std::string>{"1", "3", "3-2"}));
}

TEST(ChannelNames, TemplatesOfStemChannelAndTrack) {
    EXPECT_EQ(ChannelFileName("", "take", {2}, "Boom"), "take-Boom.wav");
    EXPECT_EQ(ChannelFileName("{stem}_{channel}_{track}.wav", "take", {0, 1}, "L+R"),
              "take_1+2_L+R.wav");
    EXPECT_EQ(ChannelFileName("{track}", "take", {9}, "10"), "10");
    for (const char* sound : {"{stem}-{track}.wav", "{channel}.wav", "x"})
        EXPECT_FALSE(ChannelTemplateFault(sound)) << sound;
    for (const char* bad : {"", "..", "a/{track}.wav", "{n}.wav", "{label}", "{track"})
        EXPECT_TRUE(ChannelTemplateFault(bad)) << bad;
    EXPECT_EQ(ChannelTemplateFault("{n}.wav"),
              "--name knows {stem}, {channel} and {track}, not {n}");
}

}  // namespace
