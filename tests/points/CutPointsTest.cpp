#include "points/CutPoints.h"

#include <gtest/gtest.h>

namespace {

// A point's frame and label, for comparing lists.
using Pair = std::pair<uint64_t, std::string>;

std::vector<Pair> Pairs(const std::vector<CutPoint>& points) {
    std::vector<Pair> pairs;
    for (const CutPoint& point : points) pairs.emplace_back(point.frame, point.label);
    return pairs;
}

CutPoint Point(uint64_t frame, std::string label = "") { return {frame, std::move(label), "", 0}; }

// One frame from several sources is one point; the first source with a label at that frame
// gives it; frame 0 stays only as the first part's label.
TEST(CutPoints, MergeKeepsOnePointPerFrameAndTheFirstLabel) {
    const std::vector<CutPoint> file = {Point(0, "Intro"), Point(300, "Verse"), Point(900)};
    const std::vector<CutPoint> cues = {Point(300, "cue 1"), Point(900, "cue 2")};
    const std::vector<CutPoint> typed = {Point(100), Point(300), Point(1200)};
    EXPECT_EQ(Pairs(MergePoints({file, cues, typed})),
              (std::vector<Pair>{{0, "Intro"}, {100, ""}, {300, "Verse"}, {900, "cue 2"},
                                 {1200, ""}}));
    EXPECT_EQ(Pairs(MergePoints({{Point(0)}, {Point(5), Point(5, "late")}})),
              (std::vector<Pair>{{5, "late"}}));
    EXPECT_TRUE(MergePoints({}).empty());
}

TEST(CutPoints, CutsLieInsideTheFileAndLabelsAreFoundByFirstFrame) {
    const std::vector<CutPoint> points = {Point(0, "Intro"), Point(10, "A"), Point(20),
                                          Point(30, "end")};
    EXPECT_EQ(CutFrames(points, 30), (std::vector<uint64_t>{10, 20}));
    EXPECT_EQ(FirstPastEnd(points, 30), nullptr);
    ASSERT_NE(FirstPastEnd(points, 29), nullptr);
    EXPECT_EQ(FirstPastEnd(points, 29)->frame, 30u);
    EXPECT_EQ(LabelAt(points, 0), "Intro");
    EXPECT_EQ(LabelAt(points, 10), "A");
    EXPECT_EQ(LabelAt(points, 20), "");
    EXPECT_EQ(LabelAt(points, 15), "");
}

}  // namespace
