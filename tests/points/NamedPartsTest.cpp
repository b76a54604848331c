#include "points/NamedParts.h"

#include <gtest/gtest.h>

namespace {

CutPoint Point(uint64_t frame, const char* label) { return {frame, label, "", 0}; }

struct Expected {
    uint64_t firstFrame, endFrame;
    const char* label;
    const char* name;
};

void ExpectParts(const std::vector<NamedPart>& parts, const std::vector<Expected>& expected) {
    ASSERT_EQ(parts.size(), expected.size());
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(parts[i].firstFrame, expected[i].firstFrame);
        EXPECT_EQ(parts[i].endFrame, expected[i].endFrame);
        EXPECT_EQ(parts[i].label, expected[i].label);
        EXPECT_EQ(parts[i].name, expected[i].name);
    }
}

// Every frame in one part; the points inside the file cut, the one at 0 labels the first part
// and the one at the end cuts nothing.
TEST(NamedParts, PointsCutTheFileIntoNamedParts) {
    const std::vector<CutPoint> points = {Point(0, "Count-in"), Point(300, ""),
                                          Point(700, "Chorus"), Point(1000, "End")};
    ExpectParts(NamedParts(points, 1000, {.sourcePath = "/rec/take.1.wav", .rate = 100}),
                {{0, 300, "Count-in", "take.1-01.wav"},
                 {300, 700, "", "take.1-02.wav"},
                 {700, 1000, "Chorus", "take.1-03.wav"}});
    ExpectParts(NamedParts({}, 50, {.sourcePath = "a.wav"}), {{0, 50, "", "a-01.wav"}});
}

// The template's {label} takes the point's label, else the file's cue label there, else the
// part's number; labels from a file cannot lead a part out of its folder, and repeats are
// numbered.
TEST(NamedParts, LabelsComeFromThePointsThenTheCuesAndAreMadeSafe) {
    const std::vector<CutPoint> points = {Point(100, "Intro"), Point(200, ""),
                                          Point(300, "Intro"), Point(400, "../x")};
    const std::map<uint64_t, std::string> cues = {{200, "Verse"}, {300, "ignored"}};
    ExpectParts(NamedParts(points, 500,
                           {.nameTemplate = "{n} {label}.wav", .sourcePath = "s.wav",
                            .rate = 100, .cueLabels = &cues}),
                {{0, 100, "", "01 01.wav"},
                 {100, 200, "Intro", "02 Intro.wav"},
                 {200, 300, "Verse", "03 Verse.wav"},
                 {300, 400, "Intro-2", "04 Intro-2.wav"},
                 {400, 500, "___x", "05 ___x.wav"}});
}

}  // namespace
