#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "platform/File.h"
#include "tests/write/WriterTestSupport.h"

namespace {

// 8-bit and 24-bit mono give odd spans and odd sources, whose pad bytes the parts must get right.
const WaveShape kShapes[] = {{1, 8}, {1, 16}, {2, 16}, {1, 24}};

std::string Describe(const WaveShape& shape) {
    return std::to_string(shape.channels) + "ch " + std::to_string(shape.bits) + "-bit";
}

// Both parts are the source's chunks around their own span, and joining them gives back the
// source bit for bit, in either join mode.
TEST(SplitWriter, PartsAreByteCopiesAndJoinBackToTheSource) {
    for (const WaveShape& shape : kShapes) {
        const SourceWave source = MakeSource(shape, 1001);
        const uint32_t total = source.Frames();
        for (uint32_t point : {0u, 1u, 500u, total - 1, total}) {
            SCOPED_TRACE(Describe(shape) + " at frame " + std::to_string(point));
            TempDir dir;
            const std::string src = dir.File("src.wav"), a = dir.File("a.wav"),
                              b = dir.File("b.wav"), joined = dir.File("joined.wav");
            ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
            ASSERT_EQ(SplitInTwo(nullptr, src, point, total, a, false, b, false, 0), 1);
            EXPECT_EQ(ReadFileBytes(a), source.Part(0, point));
            EXPECT_EQ(ReadFileBytes(b), source.Part(point, total));
            EXPECT_EQ(ReadFileBytes(src), source.Bytes());

            ASSERT_EQ(JoinWave(nullptr, joined.c_str(), a.c_str(), b.c_str(), 0), 1);
            EXPECT_EQ(ReadFileBytes(joined), source.Bytes());
            ASSERT_EQ(JoinWave(nullptr, a.c_str(), a.c_str(), b.c_str(), 1), 1);
            EXPECT_EQ(ReadFileBytes(a), source.Bytes());
        }
    }
}

// A second reader agrees: sox decodes both parts, and their samples add up to the source's.
TEST(SplitWriter, SoxDecodesThePartsToTheSourceSamples) {
    bool ok = false;
    RunCommand("sox --version", &ok);
    if (!ok) GTEST_SKIP() << "sox is not installed";
    for (const WaveShape& shape : kShapes) {
        SCOPED_TRACE(Describe(shape));
        TempDir dir;
        const SourceWave source = MakeSource(shape, 3000);
        const std::string src = dir.File("src.wav"), a = dir.File("a.wav"), b = dir.File("b.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        ASSERT_EQ(SplitInTwo(nullptr, src, 1234, source.Frames(), a, false, b, false, 0), 1);
        bool okSrc = false, okA = false, okB = false;
        const std::string whole = RunCommand("sox '" + src + "' -t raw - 2>/dev/null", &okSrc);
        const std::string first = RunCommand("sox '" + a + "' -t raw - 2>/dev/null", &okA);
        const std::string second = RunCommand("sox '" + b + "' -t raw - 2>/dev/null", &okB);
        ASSERT_TRUE(okSrc && okA && okB);
        EXPECT_EQ(first.size(), 1234u * source.align);
        EXPECT_EQ(first + second, whole);
    }
}

// Progress in 256ths of the output's bytes: 0 at the start, then after the header, at the start
// of each whole piece of samples but the last, after the samples and at the end (an output under
// 256 bytes counts single bytes); the output's path goes with every post.
TEST(SplitWriter, PostsProgressPerPiece) {
    const struct {
        uint32_t spanBytes;
        std::vector<uint32_t> values;
    } cases[] = {
        {0, {0, 44, 44, 256}},
        {0x40000, {0, 0, 256, 256}},
        {0x40001, {0, 0, 0, 256, 256}},
        {0x80001, {0, 0, 0, 128, 256, 256}},
        {0xC0000, {0, 0, 0, 85, 256, 256}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spanBytes);
        TempDir dir;
        const SourceWave source = MakeSource({1, 8, false}, c.spanBytes);
        const std::string src = dir.File("src.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        char path[260] = {};
        dir.File("out.wav").copy(path, 259);
        SplitOutput output{0, c.spanBytes, path, 0};
        RecordingProgress progress;
        ASSERT_EQ(SplitWave(&progress, src.c_str(), &output, 1, 0), 1);
        EXPECT_EQ(progress.Values(), c.values);
        for (const auto& post : progress.posts) EXPECT_EQ(post.first, path);
        EXPECT_EQ(ReadFileBytes(path), source.Bytes());
    }
}

// Every combination of the overwrite and the two discard boxes, with the outputs under other
// names than the source: which files exist afterwards and what they hold.
TEST(SplitWriter, DivideOptionsLeaveTheExpectedFiles) {
    const SourceWave source = MakeSource({2, 16}, 700);
    const uint32_t point = 300, total = source.Frames();
    const std::vector<uint8_t> whole = source.Bytes(), first = source.Part(0, point),
                               second = source.Part(point, total), none;
    const struct {
        int overwrite;
        bool discardFirst, discardSecond;
        const std::vector<uint8_t>&src, &a, &b;  // expected contents; `none`: no such file
    } cases[] = {
        {0, false, false, whole, first, second}, {0, true, false, whole, none, second},
        {0, false, true, whole, first, none},    {0, true, true, whole, none, none},
        {1, false, false, none, first, second},  {1, true, false, none, none, second},
        {1, false, true, none, first, none},     {1, true, true, none, none, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "overwrite " << c.overwrite << " discard "
                                        << c.discardFirst << c.discardSecond);
        TempDir dir;
        const std::string src = dir.File("src.wav"), a = dir.File("a.wav"), b = dir.File("b.wav");
        ASSERT_TRUE(WriteFileBytes(src, whole));
        ASSERT_EQ(SplitInTwo(nullptr, src, point, total, a, c.discardFirst, b, c.discardSecond,
                             c.overwrite),
                  1);
        std::vector<std::string> expected;
        for (const auto& [name, bytes] :
             {std::pair{"a.wav", &c.a}, {"b.wav", &c.b}, {"src.wav", &c.src}}) {
            if (bytes->empty()) continue;
            expected.push_back(name);
            EXPECT_EQ(ReadFileBytes(dir.File(name)), *bytes) << name;
        }
        EXPECT_EQ(ListFolder(dir.Path()), expected);
    }
}

// Overwrite mode keeps the source's name when the first output has it, and replaces a file
// already at the first output's name (the dialog has asked).
TEST(SplitWriter, OverwriteRenamesOverAnExistingFileOrKeepsTheName) {
    const SourceWave source = MakeSource({1, 16}, 400);
    for (bool keepName : {true, false}) {
        SCOPED_TRACE(keepName ? "same name" : "over an existing file");
        TempDir dir;
        const std::string src = dir.File("src.wav"), a = dir.File("a.wav"), b = dir.File("b.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        ASSERT_TRUE(WriteFileBytes(a, {1, 2, 3}));
        const std::string firstPath = keepName ? src : a;
        ASSERT_EQ(SplitInTwo(nullptr, src, 100, 400, firstPath, false, b, false, 1), 1);
        EXPECT_EQ(ReadFileBytes(firstPath), source.Part(0, 100));
        EXPECT_EQ(ReadFileBytes(b), source.Part(100, 400));
        EXPECT_EQ(PathExists(src.c_str()), keepName ? 1 : 0);
        EXPECT_EQ(ListFolder(dir.Path()).size(), 3u - (keepName ? 0 : 1));
    }
}

// A data chunk that is no whole number of frames: the second part ends at the last whole frame
// and the odd bytes appear in neither part. In place, the trailing chunks then move down by a
// few bytes, onto their own old place.
TEST(SplitWriter, RaggedDataEndsAtTheLastWholeFrame) {
    const SourceWave source = MakeSource({2, 16}, 500, 3);
    const uint32_t total = source.Frames();
    const struct {
        int overwrite;
        uint32_t point;
    } cases[] = {{0, 200}, {1, 200}, {1, total}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "overwrite " << c.overwrite << " at " << c.point);
        TempDir dir;
        const std::string src = dir.File("src.wav"), b = dir.File("b.wav");
        const std::string a = c.overwrite ? src : dir.File("a.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        ASSERT_EQ(SplitInTwo(nullptr, src, c.point, total, a, false, b, false, c.overwrite), 1);
        EXPECT_EQ(ReadFileBytes(a), source.Part(0, c.point));
        EXPECT_EQ(ReadFileBytes(b), source.Part(c.point, total));
    }
}

TEST(SplitWriter, TwoOutputsOnOnePathLeaveTheSecond) {
    TempDir dir;
    const SourceWave source = MakeSource({1, 8}, 600);
    const std::string src = dir.File("src.wav"), out = dir.File("out.wav");
    ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
    ASSERT_EQ(SplitInTwo(nullptr, src, 250, 600, out, false, out, false, 0), 1);
    EXPECT_EQ(ReadFileBytes(out), source.Part(250, 600));
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"out.wav", "src.wav"}));
}

// Refused before anything is written: the source and the folder stay exactly as they were, and
// the cause names what is wrong.
TEST(SplitWriter, RefusesAndLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        int overwrite;
        const char* firstName;
        const char* secondName;
        uint32_t claimExtra;  // the data chunk claims this many bytes more than it holds
        uint32_t endExtra;    // the second record runs this many frames past the samples
        bool removeSource;
        WriteResult cause;
    } cases[] = {
        {"missing source", 0, "a.wav", "b.wav", 0, 0, true, WriteResult::SourceMissing},
        {"missing output folder", 0, "none/a.wav", "b.wav", 0, 0, false,
         WriteResult::FolderMissing},
        {"missing folder of the second output", 0, "a.wav", "none/b.wav", 0, 0, false,
         WriteResult::FolderMissing},
        {"output is a folder", 0, "a.wav", "sub", 0, 0, false, WriteResult::BadRequest},
        {"output is the source", 0, "src.wav", "b.wav", 0, 0, false, WriteResult::OutputIsInput},
        {"output is the source spelled with ./", 0, "./src.wav", "b.wav", 0, 0, false,
         WriteResult::OutputIsInput},
        {"output is a symlink to the source", 0, "a.wav", "link.wav", 0, 0, false,
         WriteResult::OutputIsInput},
        {"output is a hard link to the source", 0, "hard.wav", "b.wav", 0, 0, false,
         WriteResult::OutputIsInput},
        {"in place, second output is the source", 1, "src.wav", "link.wav", 0, 0, false,
         WriteResult::OutputIsInput},
        {"in place, second output where the source goes", 1, "a.wav", "a.wav", 0, 0, false,
         WriteResult::BadRequest},
        {"data chunk claims more than the file", 0, "a.wav", "b.wav", 1, 0, false,
         WriteResult::SourceDamaged},
        {"data chunk claims more, in place", 1, "src.wav", "b.wav", 100, 0, false,
         WriteResult::SourceDamaged},
        {"second part past the samples", 0, "a.wav", "b.wav", 0, 1, false, WriteResult::BadRequest},
    };
    const SourceWave source = MakeSource({2, 16}, 300);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string src = dir.File("src.wav");
        RiffBuilder builder;
        builder.Format(1, 2, 44100, 16);
        if (c.claimExtra) {
            builder.DataSizeField(static_cast<uint32_t>(source.samples.size()) + c.claimExtra);
        }
        const std::vector<uint8_t> bytes = builder.Data(source.samples).Bytes();
        ASSERT_TRUE(WriteFileBytes(src, bytes));
        ASSERT_EQ(symlink("src.wav", dir.File("link.wav").c_str()), 0);
        ASSERT_EQ(link(src.c_str(), dir.File("hard.wav").c_str()), 0);
        ASSERT_EQ(mkdir(dir.File("sub").c_str(), 0755), 0);
        if (c.removeSource) {
            ASSERT_EQ(unlink(src.c_str()), 0);
        }
        const std::vector<std::string> before = ListFolder(dir.Path());
        const std::string first = dir.File(c.firstName), second = dir.File(c.secondName);
        EXPECT_EQ(SplitInTwo(nullptr, src, 100, source.Frames() + c.endExtra, first, false, second,
                             false, c.overwrite),
                  0);
        EXPECT_EQ(
            SplitChecked(src, 100, source.Frames() + c.endExtra, first, second, c.overwrite).result,
            c.cause);
        EXPECT_EQ(ListFolder(dir.Path()), before);
        if (!c.removeSource) {
            EXPECT_EQ(ReadFileBytes(src), bytes);
        }
    }
}

// Another process holding the source open: refused in both modes, the source unchanged.
TEST(SplitWriter, RefusesASourceHeldByAnotherProcess) {
    const SourceWave source = MakeSource({2, 16}, 300);
    for (int overwrite : {0, 1}) {
        TempDir dir;
        const std::string src = dir.File("src.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        ForeignLock lock(src);
        ASSERT_TRUE(lock.Held());
        EXPECT_EQ(SplitChecked(src, 100, 300, src, dir.File("b.wav"), overwrite).result,
                  WriteResult::SourceInUse);
        EXPECT_EQ(ReadFileBytes(src), source.Bytes());
        EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"src.wav"});
    }
}

// A full disk (a file size limit in a child process): 0, no partial output, an older file of
// the output's name intact, and an in-place source put back as it was.
TEST(SplitWriter, FullDiskFailsCleanly) {
    const SourceWave source = MakeSource({2, 16}, 20000, 3);
    const uint32_t total = source.Frames();
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const struct {
        const char* name;
        int overwrite;
        uint32_t point;
        bool discardSecond;
        unsigned long limit;
    } cases[] = {
        {"fresh parts", 0, 10000, false, 30000},
        {"in place, second part does not fit", 1, 5000, false, 30000},
        // The trailing bytes move onto their own old place, so a copy goes past the end first.
        {"in place, no room past the end", 1, total, true, source.Bytes().size()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string src = dir.File("src.wav"), a = dir.File("a.wav"), b = dir.File("b.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        ASSERT_TRUE(WriteFileBytes(a, old));
        ASSERT_TRUE(WriteFileBytes(b, old));
        const int result = RunInChild(
            [&] {
                return int(
                    SplitChecked(src, c.point, total, a, c.discardSecond ? "" : b, c.overwrite)
                        .result);
            },
            c.limit);
        EXPECT_EQ(result, int(WriteResult::DiskFull));
        EXPECT_EQ(ReadFileBytes(src), source.Bytes());
        EXPECT_EQ(ReadFileBytes(a), old);
        EXPECT_EQ(ReadFileBytes(b), old);
        EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"a.wav", "b.wav", "src.wav"}));
    }
}

// The window keeps the stamp of the file it opened; a source replaced or rewritten since then
// is refused before anything is written, in both modes, and the matching stamp goes through.
TEST(SplitWriter, RefusesASourceThatChangedSinceItsStamp) {
    const SourceWave before = MakeSource({2, 16}, 300), after = MakeSource({2, 16}, 600);
    for (int overwrite : {0, 1}) {
        SCOPED_TRACE(overwrite);
        TempDir dir;
        const std::string src = dir.File("src.wav"), b = dir.File("b.wav");
        const std::string first = overwrite ? src : dir.File("a.wav");
        ASSERT_TRUE(WriteFileBytes(src, before.Bytes()));
        FileStamp opened;
        ASSERT_EQ(StampOfPath(src.c_str(), &opened), 1);
        ASSERT_TRUE(WriteFileBytes(dir.File("new.wav"), after.Bytes()));
        ASSERT_EQ(rename(dir.File("new.wav").c_str(), src.c_str()), 0);
        const WriteOutcome refused = SplitChecked(src, 100, 300, first, b, overwrite, &opened);
        EXPECT_EQ(refused.result, WriteResult::SourceChanged);
        EXPECT_EQ(refused.path, src);
        EXPECT_EQ(ReadFileBytes(src), after.Bytes());
        EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"src.wav"});

        FileStamp now;
        ASSERT_EQ(StampOfPath(src.c_str(), &now), 1);
        EXPECT_TRUE(SplitChecked(src, 100, 600, first, b, overwrite, &now).Ok());
        EXPECT_EQ(ReadFileBytes(b), after.Part(100, 600));
    }
}

// An in-place divide whose first output is on another filesystem cannot rename the cut source
// there: refused before the cut, the source whole, an older second part of that name intact,
// and no temporary file, link or journal left in either folder.
TEST(SplitWriter, InPlaceRenameThatCannotWorkChangesNothing) {
    TempDir dir;
    const char* other = "/dev/shm";
    FileStamp here, there;
    if (!StampOfPath(dir.Path().c_str(), &here) || !StampOfPath(other, &there) ||
        here.device == there.device)
        GTEST_SKIP() << "no second filesystem";
    const std::string elsewhere = std::string(other) + "/mc-split-" + std::to_string(getpid());
    ASSERT_EQ(mkdir(elsewhere.c_str(), 0755), 0);
    const SourceWave source = MakeSource({1, 8}, 501);
    const std::string src = dir.File("src.wav"), b = dir.File("b.wav");
    ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
    ASSERT_TRUE(WriteFileBytes(b, {'o', 'l', 'd'}));
    const WriteOutcome outcome = SplitChecked(src, 101, 501, elsewhere + "/a.wav", b, true);
    EXPECT_EQ(outcome.result, WriteResult::NotPermitted);
    EXPECT_EQ(outcome.path, elsewhere + "/a.wav");
    EXPECT_EQ(ReadFileBytes(src), source.Bytes());
    EXPECT_EQ(ReadFileBytes(b), (std::vector<uint8_t>{'o', 'l', 'd'}));
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"b.wav", "src.wav"}));
    EXPECT_TRUE(ListFolder(elsewhere).empty());
    rmdir(elsewhere.c_str());
}

// Names are compared as the filesystem does: a first output that differs from the source only
// in letter case is another file, so the cut source takes that name.
TEST(SplitWriter, FirstNameDifferingOnlyInCaseIsAnotherName) {
    TempDir dir;
    const SourceWave source = MakeSource({2, 16}, 300);
    const std::string src = dir.File("Song.wav"), first = dir.File("song.wav");
    ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
    ASSERT_TRUE(SplitChecked(src, 100, 300, first, dir.File("b.wav"), true).Ok());
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"b.wav", "song.wav"}));
    EXPECT_EQ(ReadFileBytes(first), source.Part(0, 100));
}

// Names of up to 255 bytes, as the filesystem allows, in both modes: the temporary files and the
// journal fall back to short names of their own.
TEST(SplitWriter, LongOutputNamesWork) {
    const SourceWave source = MakeSource({1, 8}, 301);
    for (size_t length : {247u, 248u, 255u}) {
        for (int overwrite : {0, 1}) {
            SCOPED_TRACE(testing::Message() << length << " bytes, overwrite " << overwrite);
            TempDir dir;
            const std::string name = std::string(length - 4, 'n') + ".wav";
            const std::string src = dir.File(overwrite ? name : "src.wav");
            const std::string a = dir.File("a" + name.substr(1)),
                              b = dir.File("b" + name.substr(1));
            ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
            ASSERT_TRUE(SplitChecked(src, 100, 301, overwrite ? src : a, b, overwrite).Ok());
            EXPECT_EQ(ReadFileBytes(overwrite ? src : a), source.Part(0, 100));
            EXPECT_EQ(ReadFileBytes(b), source.Part(100, 301));
            EXPECT_EQ(ListFolder(dir.Path()).size(), 2u + (overwrite ? 0 : 1));
        }
    }
}

// A FIFO named like a wave file is refused at once instead of waiting for a writer for ever.
TEST(SplitWriter, RefusesAFifoWithoutWaiting) {
    TempDir dir;
    const std::string fifo = dir.File("pipe.wav");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int result = RunInChild([&] {
        alarm(5);
        return int(SplitChecked(fifo, 1, 2, dir.File("a.wav"), dir.File("b.wav"), false).result);
    });
    EXPECT_EQ(result, int(WriteResult::NotWave));
}

// Another program cuts the source short while the parts are written: the write fails with the
// cause, no part is left, and nothing is read out of a mapping that would end the program.
TEST(SplitWriter, SourceShrinkingUnderTheWriteFailsCleanly) {
    struct Truncating : ProgressTarget {
        std::string path;
        void Post(const char*, uint32_t) override { (void)!truncate(path.c_str(), 100); }
    };
    for (int overwrite : {0, 1}) {
        SCOPED_TRACE(overwrite);
        TempDir dir;
        const SourceWave source = MakeSource({2, 16}, 300000);
        const std::string src = dir.File("src.wav");
        ASSERT_TRUE(WriteFileBytes(src, source.Bytes()));
        Truncating shrink;
        shrink.path = src;
        const WriteOutcome outcome =
            SplitChecked(src, 100000, 300000, overwrite ? src : dir.File("a.wav"),
                         dir.File("b.wav"), overwrite, nullptr, &shrink);
        EXPECT_EQ(outcome.result, WriteResult::SourceChanged);
        EXPECT_EQ(ListFolder(dir.Path()), std::vector<std::string>{"src.wav"});
    }
}

}  // namespace
