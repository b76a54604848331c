// How long a path is: characters, not bytes.
#include "platform/PathText.h"

#include <gtest/gtest.h>

#include "platform/File.h"

namespace {

std::string Repeat(const std::string& piece, size_t times) {
    std::string out;
    for (size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

TEST(PathTextTest, APathFitsByItsCharacters) {
    struct Case {
        const char* what;
        std::string path;
        size_t characters;
        bool fits;
    };
    const Case cases[] = {
        {"ASCII at the limit", Repeat("a", 259), 259, true},
        {"ASCII one over", Repeat("a", 260), 260, false},
        {"kana at the limit", Repeat("あ", 259), 259, true},  // 777 bytes
        {"kana one over", Repeat("あ", 260), 260, false},
        {"four-byte characters", Repeat("\xF0\x9F\x8E\xB5", 259), 259, true},
        {"bytes that are not UTF-8", Repeat("\xFF\xFE", 130), 260, false},
        {"stray continuation bytes", Repeat("\x80", 259), 259, true},
        {"a lead byte cut short", "\xE3\x81" "a", 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PathCharacters(c.path), c.characters);
        EXPECT_EQ(PathFits(c.path) != 0, c.fits);
        if (c.fits) {
            EXPECT_LT(c.path.size(), kPathBufferBytes);
        }
    }
}

}  // namespace

namespace {

// The dialogs compose folder + name from these; the writers open the folder to sync it.
TEST(PathTextTest, FolderAndNameTakeAPathApartAtItsLastSlash) {
    struct Case {
        const char* path;
        const char* folder;
        const char* name;
        const char* toOpen;
    };
    const Case cases[] = {
        {"/rec/take.wav", "/rec/", "take.wav", "/rec/"},
        {"take.wav", "", "take.wav", "."},
        {"/take.wav", "/", "take.wav", "/"},
        {"rec/", "rec/", "", "rec/"},
        {"a/b\xff/c.wav", "a/b\xff/", "c.wav", "a/b\xff/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FolderOf(c.path), c.folder);
        EXPECT_EQ(NameOf(c.path), c.name);
        EXPECT_EQ(FolderToOpen(c.path), c.toOpen);
        EXPECT_EQ(FolderOf(c.path) + NameOf(c.path), c.path);
    }
}

}  // namespace
