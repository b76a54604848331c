#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "platform/File.h"
#include "platform/PathText.h"
#include "tests/support/RiffBuilder.h"
#include "write/SpanCopy.h"
#include "write/TempOutput.h"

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

// Runs `hold` in a child process that keeps the file open until the parent has tried its opens;
// `check` gets the child's pid.
void WithChildHolding(Mode hold, const std::string& path,
                      void (*check)(const std::string&, int holder)) {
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
    check(path, child);
    (void)!write(done[1], &byte, 1);
    int status = 0;
    waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], done[0], done[1]}) close(fd);
    EXPECT_EQ(0, LockHolderOf(path.c_str())) << "the holder's record went with it";
    EXPECT_TRUE(File::OpenExclusive(path.c_str(), true).IsOpen());
}

// The other process is respected, and named: a refused open can tell the user who holds the file.
TEST_F(FileTest, AnotherProcessHoldingTheFileIsRespectedAndNamed) {
    WithChildHolding(Mode::Shared, path, [](const std::string& p, int holder) {
        EXPECT_TRUE(File::OpenShared(p.c_str()).IsOpen());
        EXPECT_FALSE(File::OpenExclusive(p.c_str(), false).IsOpen());
        EXPECT_EQ(EBUSY, LastFileError());
        EXPECT_FALSE(File::CreateAlways(p.c_str()).IsOpen());
        EXPECT_EQ(holder, LockHolderOf(p.c_str()));
        EXPECT_EQ(EBUSY, LastFileError()) << "asking who holds it keeps the cause";
        EXPECT_EQ(kContent, ReadFileBytes(p));
    });
    for (const Mode exclusive : {Mode::ExclusiveRead, Mode::ExclusiveWrite}) {
        WithChildHolding(exclusive, path, [](const std::string& p, int holder) {
            EXPECT_FALSE(File::OpenShared(p.c_str()).IsOpen());
            EXPECT_EQ(holder, LockHolderOf(p.c_str()));
        });
    }
    EXPECT_EQ(0, LockHolderOf(dir.File("missing.wav").c_str()));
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
        {"A", "_", 1},                 // letters compare as lower case
        {"\xc3\x89", "\xc3\xa9", -1},  // É and é: not ASCII, compared as bytes
    };
    for (const Case& c : cases) {
        int r = ComparePathsNoCase(c.a, c.b);
        EXPECT_EQ(c.sign, (r > 0) - (r < 0)) << c.a << " vs " << c.b;
    }
}

// A FIFO or a folder is refused by every open at once (a FIFO would block until a writer came),
// with EINVAL as the cause; a missing file gives ENOENT.
TEST_F(FileTest, OnlyRegularFilesOpenAndNothingBlocks) {
    const std::string fifo = dir.File("pipe.wav");
    ASSERT_EQ(0, mkfifo(fifo.c_str(), 0644));
    for (const std::string& p : {fifo, dir.Path()}) {
        for (Mode mode : {Mode::Shared, Mode::ExclusiveRead, Mode::ExclusiveWrite, Mode::Create}) {
            SCOPED_TRACE(testing::Message() << p << " mode " << int(mode));
            // A folder opened for writing fails before the check, with EISDIR.
            if (p == dir.Path() && (mode == Mode::Create || mode == Mode::ExclusiveWrite)) continue;
            EXPECT_FALSE(OpenIn(mode, p).IsOpen());
            EXPECT_EQ(EINVAL, LastFileError());
        }
    }
    EXPECT_FALSE(File::OpenShared(dir.File("missing.wav").c_str()).IsOpen());
    EXPECT_EQ(ENOENT, LastFileError());
}

// The stamp changes when the file is rewritten in place or replaced, and not when it is read.
TEST_F(FileTest, StampTellsVersionsApart) {
    FileStamp first, again, rewritten, replaced;
    ASSERT_EQ(1, StampOfPath(path.c_str(), &first));
    ReadFileBytes(path);
    ASSERT_EQ(1, File::OpenShared(path.c_str()).Stamp(&again));
    EXPECT_EQ(first, again);
    ASSERT_EQ(1, WriteFileBytes(path, {'l', 'o', 'n', 'g', 'e', 'r', '!', '!'}));
    ASSERT_EQ(1, StampOfPath(path.c_str(), &rewritten));
    EXPECT_FALSE(first == rewritten);
    const std::string other = dir.File("other.wav");
    ASSERT_EQ(1, WriteFileBytes(other, {'l', 'o', 'n', 'g', 'e', 'r', '!', '!'}));
    ASSERT_EQ(1, MovePath(other.c_str(), path.c_str()));
    ASSERT_EQ(1, StampOfPath(path.c_str(), &replaced));
    EXPECT_FALSE(rewritten == replaced);
}

// A copy from a file that ends too soon fails with ENODATA; within one file it copies too.
TEST_F(FileTest, CopyRangeBetweenAndWithinFiles) {
    File source = File::OpenShared(path.c_str());
    File target = File::CreateAlways(dir.File("copy.wav").c_str());
    ASSERT_EQ(1, CopyRange(source, 1, target, 2, 4));
    EXPECT_EQ(0, CopyRange(source, 5, target, 0, 3));
    EXPECT_EQ(ENODATA, LastFileError());
    ASSERT_EQ(1, CopyRange(target, 2, target, 6, 4));
    target.Close();
    EXPECT_EQ((std::vector<uint8_t>{0, 0, 'e', 'e', 'p', ' ', 'e', 'e', 'p', ' '}),
              ReadFileBytes(dir.File("copy.wav")));
}

// A sparse source copied in pieces partly over bytes the target has: the bytes land exactly, and
// the hole that lands past the target's end stays a hole.
TEST_F(FileTest, PiecewiseCopyOfASparseSourceKeepsItsHoles) {
    constexpr uint64_t kMiB = 1 << 20, kHole = 64 * kMiB;
    const std::string sparse = dir.File("sparse.wav"), copy = dir.File("copy.wav");
    const std::vector<uint8_t> head(kMiB, 0x5a), tail(kMiB, 0xa5), old(4 * kMiB, 0x11);
    {
        File file = File::CreateAlways(sparse.c_str());
        ASSERT_TRUE(file.WriteAt(0, head.data(), kMiB));
        ASSERT_TRUE(file.WriteAt(kMiB + kHole, tail.data(), kMiB));
    }
    const auto allocated = [](const std::string& file) {
        struct stat st {};
        return stat(file.c_str(), &st) == 0 ? uint64_t(st.st_blocks) * 512 : ~uint64_t{0};
    };
    if (allocated(sparse) >= 16 * kMiB) GTEST_SKIP() << "no holes here";
    ASSERT_TRUE(WriteFileBytes(copy, old));
    const File source = File::OpenShared(sparse.c_str());
    File target = File::OpenExclusive(copy.c_str(), true);
    ASSERT_EQ(1, CopyInPieces(source, 0, 2 * kMiB + kHole, target, kMiB, [](uint64_t) {}, nullptr));
    target.Close();
    const std::vector<uint8_t> bytes = ReadFileBytes(copy);
    ASSERT_EQ(bytes.size(), 3 * kMiB + kHole);
    EXPECT_TRUE(std::equal(head.begin(), head.end(), bytes.begin() + kMiB));
    EXPECT_TRUE(std::all_of(bytes.begin() + 2 * kMiB, bytes.end() - kMiB,
                            [](uint8_t b) { return b == 0; }));
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), bytes.end() - kMiB));
    EXPECT_LT(allocated(copy), 16 * kMiB);
}

// Every byte a scan shows, in order.
struct Collected : ByteObserver {
    std::vector<uint8_t> bytes;
    void See(const uint8_t* b, uint32_t count) override { bytes.insert(bytes.end(), b, b + count); }
};

// The runs of data of a sparse file, looked for once per range and clipped to it, and a scan
// that works from them: the data where it lies, zeros for the holes; a file without holes is
// one run whatever the range.
TEST_F(FileTest, DataRunsOfASparseFileAndScansThatUseThem) {
    constexpr uint64_t kMiB = 1 << 20, kHole = 8 * kMiB, kEnd = 2 * kMiB + kHole;
    const std::string sparse = dir.File("sparse.wav");
    std::vector<uint8_t> head(kMiB), tail(kMiB);
    for (size_t i = 0; i < kMiB; ++i) head[i] = uint8_t(i * 7 + 1), tail[i] = uint8_t(i * 5 + 3);
    {
        File file = File::CreateAlways(sparse.c_str());
        ASSERT_TRUE(file.WriteAt(0, head.data(), kMiB));
        ASSERT_TRUE(file.WriteAt(kMiB + kHole, tail.data(), kMiB));
    }
    struct stat st {};
    ASSERT_EQ(stat(sparse.c_str(), &st), 0);
    if (uint64_t(st.st_blocks) * 512 >= kEnd) GTEST_SKIP() << "no holes here";
    const File file = File::OpenShared(sparse.c_str());
    struct Case {
        uint64_t from, bytes;
        std::vector<std::pair<uint64_t, uint64_t>> runs;
    };
    const Case cases[] = {
        {0, kEnd, {{0, kMiB}, {kMiB + kHole, kMiB}}},
        {kMiB / 2, kMiB + kHole, {{kMiB / 2, kMiB / 2}, {kMiB + kHole, kMiB / 2}}},
        {2 * kMiB, kMiB, {}},
        {kMiB + kHole + 5, 10, {{kMiB + kHole + 5, 10}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        const std::vector<DataRun> runs = DataRunsOf(file, c.from, c.bytes);
        std::vector<std::pair<uint64_t, uint64_t>> found;
        for (const DataRun& run : runs) found.emplace_back(run.from, run.bytes);
        EXPECT_EQ(found, c.runs);
        Collected seen;
        ASSERT_EQ(1, ScanRangeOfRuns(file, runs, c.from, c.bytes, seen));
        std::vector<uint8_t> expected(kEnd, 0);
        std::copy(head.begin(), head.end(), expected.begin());
        std::copy(tail.begin(), tail.end(), expected.end() - kMiB);
        EXPECT_TRUE(std::equal(seen.bytes.begin(), seen.bytes.end(), expected.begin() + c.from,
                               expected.begin() + c.from + c.bytes) &&
                    seen.bytes.size() == c.bytes);
    }
    ASSERT_TRUE(WriteFileBytes(path, head));
    const File whole = File::OpenShared(path.c_str());
    const std::vector<DataRun> one = DataRunsOf(whole, 100, 1000);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(one[0].from, 100u);
    EXPECT_EQ(one[0].bytes, 1000u);
}

// One file whatever the spelling when both exist; otherwise the exact bytes decide, letter case
// included.
TEST_F(FileTest, SamePathByIdentityOrExactBytes) {
    const std::string link = dir.File("link.wav");
    ASSERT_EQ(0, symlink("a.wav", link.c_str()));
    const struct {
        std::string a, b;
        int same;
    } cases[] = {
        {path, dir.Path() + "/./a.wav", 1},
        {path, link, 1},
        {path, dir.File("A.wav"), 0},
        {dir.File("new.wav"), dir.File("new.wav"), 1},
        {dir.File("new.wav"), dir.File("NEW.wav"), 0},
        {dir.File("bad\xff\xfe.wav"), dir.File("bad\xff\xfe.wav"), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.same, SamePath(c.a.c_str(), c.b.c_str())) << c.a << " " << c.b;
}

// A temporary output beside a name of 248 to 255 bytes falls back to a short name of its own.
TEST_F(FileTest, TemporaryOutputsBesideLongNames) {
    for (size_t length : {200u, 248u, 255u}) {
        SCOPED_TRACE(length);
        const std::string target = dir.File(std::string(length, 'x'));
        TempOutput out;
        ASSERT_EQ(1, out.Create(TemporaryPathBeside(target)));
        EXPECT_LE(NameOf(out.TempPath()).size(), 255u);
        ASSERT_EQ(1, out.Handle().Write("abc", 3));
        ASSERT_EQ(1, out.Finish());
        ASSERT_EQ(1, MovePath(out.TempPath().c_str(), target.c_str()));
        out.Release();
        EXPECT_EQ((std::vector<uint8_t>{'a', 'b', 'c'}), ReadFileBytes(target));
        DeletePath(target.c_str());
    }
}

}  // namespace
