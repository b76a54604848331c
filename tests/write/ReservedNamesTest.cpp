// The names the program keeps for itself: which names are its journals' and temporaries', and
// that every name it makes has that form.
#include <gtest/gtest.h>

#include <string>

#include "write/ReservedNames.h"

namespace {

TEST(ReservedNames, JournalsAndTemporariesAndNothingElse) {
    const struct {
        std::string name;
        bool reserved;
    } cases[] = {
        {".song.wav.mcjournal", true},  {".mc-0123456789abcdef.mcjournal", true},
        {".song.wav.a1b2c3", true},     {".mc-a1b2c3", true},
        {".x.0a0a0a", true},            {"song.wav", false},
        {".song.wav", false},           {"song.wav.mcjournal", false},
        {".mcjournal", false},          {".song.wav.A1B2C3", false},
        {".song.wav.a1b2c", false},     {".song.wav.a1b2c3d", false},
        {"take-01.wav", false},         {".mc-a1b2c", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsReservedName(c.name), c.reserved) << c.name;
}

TEST(ReservedNames, WhatTheProgramMakesIsReservedAndFitsOneName) {
    for (const std::string& name : {std::string("song.wav"), std::string(250, 'x')}) {
        const std::string journal = JournalNameOf(name), temporary = NewTemporaryName("", name);
        EXPECT_TRUE(IsReservedName(journal)) << journal;
        EXPECT_TRUE(IsReservedName(temporary)) << temporary;
        EXPECT_TRUE(IsTemporaryNameFor(temporary, name)) << temporary;
        EXPECT_FALSE(IsTemporaryNameFor(temporary, "other.wav") && temporary[1] != 'm');
        EXPECT_LE(journal.size(), 255u);
        EXPECT_LE(temporary.size(), 255u);
    }
    EXPECT_EQ(JournalNameOf("song.wav"), ".song.wav.mcjournal");
    EXPECT_FALSE(IsSingleName("../notes.txt"));
    EXPECT_FALSE(IsSingleName(".."));
    EXPECT_FALSE(IsSingleName(""));
    EXPECT_TRUE(IsSingleName("notes.txt"));
}

}  // namespace
