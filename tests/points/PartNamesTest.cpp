#include "points/PartNames.h"

#include <gtest/gtest.h>

namespace {

PartNameFields Fields(uint64_t number, uint64_t partCount, std::string label = "",
                      uint64_t firstFrame = 0) {
    PartNameFields fields;
    fields.rate = 48000;
    fields.stem = "take1";
    fields.number = number;
    fields.partCount = partCount;
    fields.label = std::move(label);
    fields.firstFrame = firstFrame;
    return fields;
}

TEST(PartNames, NumbersArePaddedToThePartCountWithAtLeastTwoDigits) {
    struct Case {
        uint64_t number, partCount;
        const char* name;
    };
    const Case cases[] = {
        {1, 2, "take1-01.wav"},   {9, 9, "take1-09.wav"},     {10, 99, "take1-10.wav"},
        {1, 100, "take1-001.wav"}, {100, 100, "take1-100.wav"}, {7, 1000, "take1-0007.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(PartName("", Fields(c.number, c.partCount)), c.name);
}

TEST(PartNames, TemplatesFillEveryField) {
    struct Case {
        const char* nameTemplate;
        PartNameFields fields;
        const char* name;
    };
    const Case cases[] = {
        {"{stem}_{n}.wav", Fields(3, 120), "take1_003.wav"},
        {"{n} {label}.wav", Fields(2, 3, "Chorus", 500), "02 Chorus.wav"},
        {"{label}.wav", Fields(1, 3), "01.wav"},
        {"{start}-{stem}", Fields(2, 3, "", 441000), "441000-take1"},
        {"{n}{n}.wav", Fields(4, 5), "0404.wav"},
        {"song", Fields(1, 2), "song"},
        {"{time} {n}.wav", Fields(2, 3, "", 3 * 3600 * 48000 + 62 * 48000 + 12345), "3-01-02.257 02.wav"},
        {"{time}", Fields(1, 3, "", 0), "0-00-00.000"},
        // A label comes from the file: it cannot lead the part into another folder, hide it or
        // give it a reserved name (the journals and temporaries begin with a dot).
        {"{label}.wav", Fields(2, 3, "../../etc/x"), "___.._etc_x.wav"},
        {"{label}", Fields(2, 3, ".."), "02"},
        {"{label}", Fields(2, 3, ".take1.wav.mcjournal"), "_take1.wav.mcjournal"},
        {"{label}", Fields(2, 3, ".mc-AbC123"), "_mc-AbC123"},
        {"{stem}{label}", Fields(2, 3, "...x"), "take1___x"},
        {"{label}.wav", Fields(2, 3, "a\nb\x7f\x1b[2J"), "a_b__[2J.wav"},
    };
    for (const Case& c : cases) EXPECT_EQ(PartName(c.nameTemplate, c.fields), c.name);
}

// Repeats are numbered on the label's safe form, skipping numbers another label already has.
TEST(PartNames, RepeatedLabelsAreNumbered) {
    std::vector<std::string> labels = {"Intro", "Verse", "Intro", "", "Intro-2", "Intro", ""};
    NumberRepeatedLabels(labels);
    EXPECT_EQ(labels, (std::vector<std::string>{"Intro", "Verse", "Intro-3", "", "Intro-2",
                                                "Intro-4", ""}));
    std::vector<std::string> safe = {SafeLabel("a/b"), SafeLabel("a_b"), SafeLabel(".")};
    NumberRepeatedLabels(safe);
    EXPECT_EQ(safe, (std::vector<std::string>{"a_b", "a_b-2", ""}));
}

TEST(PartNames, TemplateFaults) {
    for (const char* sound : {"{stem}-{n}.wav", "x.wav", "{label}{start}", "a}b", "{time}.wav"})
        EXPECT_FALSE(TemplateFault(sound)) << sound;
    for (const char* bad : {"", ".", "..", "dir/{n}.wav", "{num}.wav", "{n.wav", "{Stem}"})
        EXPECT_TRUE(TemplateFault(bad)) << bad;
}

}  // namespace
