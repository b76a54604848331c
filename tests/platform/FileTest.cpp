#include "platform/File.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "tests/support/RiffBuilder.h"

namespace {

enum class Mode { Shared, ExclusiveRead, ExclusiveWrite, Create };

File OpenIn(Mode mode, const std::string& path) {
    switch (mode) {
    case Mode::Shared: return File::OpenShared(path.c_str());
    case Mode::ExclusiveRead: return File::OpenExclusive(path.c_str(), false);
    case Mode::ExclusiveWrite: return File::OpenExclusive(path.c_str(), true);
    case Mode::Create: return File::CreateAlways(path.c_str());
    }
    return File();
}

const std::vector<uint8_t> kContent = {'k', 'e', 'e', 'p', ' ', 'm', 'e'};

class FileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(1, WriteFileBytes(path, kContent)); }
    TempDir dir;
    std::string path = dir.File("a.wav");
};

TEST_F(FileTest, SharingRulesBetweenTwoOpensInThisProcess) {
    struct Case {
        Mode first, second;
        bool allowed;
    } cases[] = {
        {Mode::Shared, Mode::Shared, true},
        {Mode::Shared, Mode::ExclusiveRead, false},
        {Mode::Shared, Mode::ExclusiveWrite, false},
        {Mode::Shared, Mode::Create, false},
        {Mode::ExclusiveRead, Mode::Shared, false},
        {Mode::ExclusiveWrite, Mode::ExclusiveRead, false},
        {Mode::ExclusiveWrite, Mode::Create, false},
        {Mode::Create, Mode::Shared, false},
        {Mode::Create, Mode::Create, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.first) << " then " << int(c.second));
        ASSERT_EQ(1, WriteFileBytes(path, kContent));
        File first = OpenIn(c.first, path);
        ASSERT_TRUE(first.IsOpen());
        File second = OpenIn(c.second, path);
        EXPECT_EQ(c.allowed, second.IsOpen());
        second.Close();
        first.Close();
        // Once both are closed, nothing of them is left in the table.
        EXPECT_TRUE(OpenIn(Mode::ExclusiveWrite, path).IsOpen());
    }
}

TEST_F(FileTest, SharingFollowsTheFileNotItsName) {
    std::string link = dir.File("other name.wav");
    ASSERT_EQ(0, ::link(path.c_str(), link.c_str()));
    File reader = File::OpenShared(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_FALSE(File::OpenExclusive(link.c_str(), true).IsOpen());
    std::string dotted = dir.Path() + "/./a.wav";
    EXPECT_FALSE(File::CreateAlways(dotted.c_str()).IsOpen());

    // A moved-from handle owns nothing; the moved-to one keeps the file until it closes.
    File moved = std::move(reader);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_FALSE(File::OpenExclusive(path.c_str(), false).IsOpen());
    moved = File();
    EXPECT_TRUE(File::OpenExclusive(path.c_str(), false).IsOpen());
}

TEST_F(FileTest, RefusedCreateKeepsTheFilesBytes) {
    File reader = File::OpenShared(path.c_str());
    ASSERT_TRUE(reader.IsOpen());
    EXPECT_FALSE(File::CreateAlways(path.c_str()).IsOpen());
    EXPECT_EQ(kContent, ReadFileBytes(path));
}

TEST_F(FileTest, CreateAlwaysEmptiesAnExistingFileAndMakesAMissingOne) {
    File existing = File::CreateAlways(path.c_str());
    ASSERT_TRUE(existing.IsOpen());
    uint64_t size = 99;
    ASSERT_EQ(1, existing.Size(&size));
    EXPECT_EQ(0u, size);

    std::string fresh = dir.File("new.wav");
    EXPECT_TRUE(File::CreateAlways(fresh.c_str()).IsOpen());
    EXPECT_EQ(1, PathExists(fresh.c_str()));
    EXPECT_FALSE(File::OpenShared(dir.File("missing.wav").c_str()).IsOpen());
    EXPECT_FALSE(File::OpenExclusive(dir.File("missing.wav").c_str(), true).IsOpen());
}

// Runs `hold` in a child process that keeps the file open until the parent has tried its opens.
void WithChildHolding(Mode hold, const std::string& path, void (*check)(const std::string&)) {
    int ready[2], done[2];
    ASSERT_EQ(0, pipe(ready));
    ASSERT_EQ(0, pipe(done));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        File held = OpenIn(hold, path);
        char byte = held.IsOpen() ? 'y' : 'n';
        (void)!write(ready[1], &byte, 1);
        (void)!read(done[0], &byte, 1);
        _exit(0);
    }
    char byte = 0;
    ASSERT_EQ(1, read(ready[0], &byte, 1));
    ASSERT_EQ('y', byte);
    check(path);
    (void)!write(done[1], &byte, 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    EXPECT_TRUE(File::OpenExclusive(path.c_str(), true).IsOpen());
}

TEST_F(FileTest, AnotherProcessHoldingTheFileIsRespected) {
    WithChildHolding(Mode::Shared, path, [](const std::string& p) {
        EXPECT_TRUE(File::OpenShared(p.c_str()).IsOpen());
        EXPECT_FALSE(File::OpenExclusive(p.c_str(), false).IsOpen());
        EXPECT_FALSE(File::CreateAlways(p.c_str()).IsOpen());
        EXPECT_EQ(kContent, ReadFileBytes(p));
    });
    WithChildHolding(Mode::ExclusiveWrite, path, [](const std::string& p) {
        EXPECT_FALSE(File::OpenShared(p.c_str()).IsOpen());
    });
}

TEST_F(FileTest, ReadWriteSeekAndCut) {
    File file = File::OpenExclusive(path.c_str(), true);
    ASSERT_TRUE(file.IsOpen());
    uint8_t buffer[16] = {};
    uint32_t got = 0;
    ASSERT_EQ(1, file.Read(buffer, 4, &got));
    EXPECT_EQ(4u, got);
    EXPECT_EQ(0, memcmp(buffer, "keep", 4));
    // A read past the end gets what is there, and 0 bytes at the end: not an error.
    ASSERT_EQ(1, file.Read(buffer, 16, &got));
    EXPECT_EQ(3u, got);
    ASSERT_EQ(1, file.Read(buffer, 16, &got));
    EXPECT_EQ(0u, got);

    ASSERT_EQ(1, file.Seek(2));
    ASSERT_EQ(1, file.WriteAt(5, "ME", 2));
    uint64_t at = 0;
    ASSERT_EQ(1, file.Position(&at));
    EXPECT_EQ(2u, at);
    ASSERT_EQ(1, file.Write("EP", 2));
    ASSERT_EQ(1, file.Seek(6));
    ASSERT_EQ(1, file.CutHere());
    ASSERT_EQ(1, file.Sync());
    uint64_t size = 0;
    ASSERT_EQ(1, file.Size(&size));
    EXPECT_EQ(6u, size);
    file.Close();
    EXPECT_EQ((std::vector<uint8_t>{'k', 'e', 'E', 'P', ' ', 'M'}), ReadFileBytes(path));
}

TEST_F(FileTest, MappedViewShowsTheWholeFile) {
    File file = File::OpenShared(path.c_str());
    MappedView view = MappedView::Map(file);
    ASSERT_TRUE(view.IsValid());
    ASSERT_EQ(kContent.size(), view.Size());
    EXPECT_EQ(0, memcmp(view.Data(), kContent.data(), kContent.size()));
    view.ReleasePages(3, 100);
    EXPECT_EQ(0, memcmp(view.Data(), kContent.data(), kContent.size()));

    std::string empty = dir.File("empty.wav");
    ASSERT_EQ(1, WriteFileBytes(empty, {}));
    MappedView none = MappedView::Map(File::OpenShared(empty.c_str()));
    EXPECT_TRUE(none.IsValid());
    EXPECT_EQ(0u, none.Size());
    EXPECT_FALSE(MappedView::Map(File()).IsValid());
}

TEST_F(FileTest, PathOperations) {
    std::string other = dir.File("b.wav");
    ASSERT_EQ(1, WriteFileBytes(other, {'x'}));
    EXPECT_EQ(1, SameFile(path.c_str(), (dir.Path() + "//a.wav").c_str()));
    EXPECT_EQ(0, SameFile(path.c_str(), other.c_str()));
    EXPECT_EQ(0, SameFile(path.c_str(), dir.File("missing").c_str()));

    EXPECT_EQ(1, MovePath(path.c_str(), other.c_str()));  // replaces b.wav
    EXPECT_EQ(0, PathExists(path.c_str()));
    EXPECT_EQ(kContent, ReadFileBytes(other));
    EXPECT_EQ(0, MovePath(path.c_str(), other.c_str()));
    EXPECT_EQ(1, DeletePath(other.c_str()));
    EXPECT_EQ(0, DeletePath(other.c_str()));
    EXPECT_EQ(1, PathExists(dir.Path().c_str()));
}

TEST(ComparePathsNoCase, FoldsOnlyAsciiLetters) {
    struct Case {
        const char* a;
        const char* b;
        int sign;
    } cases[] = {
        {"/x/Song.WAV", "/x/song.wav", 0},
        {"/x/a.wav", "/x/b.wav", -1},
        {"/x/a.wav", "/x/a.wa", 1},
        {"", "", 0},
        {"A", "_", 1},                   // letters compare as lower case
        {"\xc3\x89", "\xc3\xa9", -1},  // É and é: not ASCII, compared as bytes
    };
    for (const Case& c : cases) {
        int r = ComparePathsNoCase(c.a, c.b);
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b;
    }
}

}  // namespace
