#include <gtest/gtest.h>

#include "wave/CuePoints.h"
#include "tests/cli/CueChunks.h"
#include "tests/support/MetaChunks.h"

namespace {

TEST(Cues, SplitPointsComeInOrderWithoutZeroTheEndOrRepeats) {
    std::vector<uint8_t> adtl;
    AddLabel(adtl, 2, "Verse");
    AddLabel(adtl, 9, "no such cue");
    AddLabel(adtl, 3, "Bridge");
    for (const std::vector<uint8_t>& region : {Ltxt(2, 150, "verse"), Ltxt(9, 40, "")})
        adtl.insert(adtl.end(), region.begin(), region.end());
    const CuePoints cues =
        ParseCues(CueBody({{1, 700}, {2, 300}, {3, 0}, {4, 700}, {5, 1000}}), adtl);
    EXPECT_EQ(CueSplitPoints(cues, 1000), (std::vector<uint64_t>{300, 700}));
    EXPECT_EQ(cues.labels.at(300), "Verse");
    EXPECT_EQ(cues.labels.at(0), "Bridge");
    EXPECT_EQ(cues.labels.size(), 2u);
    EXPECT_EQ(cues.lengths, (std::map<uint64_t, uint64_t>{{300, 150}}));
}

TEST(Cues, ACountPastTheBodyReadsOnlyTheEntriesThere) {
    std::vector<uint8_t> body = CueBody({{1, 50}, {2, 60}});
    body[0] = 200;
    body.resize(body.size() - 3);
    EXPECT_EQ(ParseCues(body, {}).frames, (std::vector<uint64_t>{50}));
    std::vector<uint8_t> adtl;
    AddLabel(adtl, 1, "cut short");
    adtl.resize(adtl.size() - 4);
    EXPECT_TRUE(ParseCues(CueBody({{1, 50}}), adtl).labels.empty());
}

}  // namespace
