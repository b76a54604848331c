#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "join/JoinWriter.h"
#include "tests/write/WriterTestSupport.h"

namespace {

// Two inputs on disk and the joined file they must give: the first file's chunks around both
// files' samples.
struct JoinFixture {
    TempDir dir;
    std::string first = dir.File("first.wav"), second = dir.File("second.wav"),
                output = dir.File("out.wav");
    std::vector<uint8_t> firstBytes, secondBytes, joined;

    JoinFixture(const SourceWave& one, const SourceWave& two) {
        firstBytes = one.Bytes();
        secondBytes = two.Bytes();
        joined = one.Around(Concat(one.samples, two.samples));
        EXPECT_TRUE(WriteFileBytes(first, firstBytes));
        EXPECT_TRUE(WriteFileBytes(second, secondBytes));
    }
    // In place the output is the first file itself, so that it keeps its name.
    const std::string& Target(int overwrite) const { return overwrite ? first : output; }
    int Join(int overwrite, ProgressTarget* progress = nullptr) {
        return JoinWave(progress, Target(overwrite).c_str(), first.c_str(), second.c_str(),
                        overwrite);
    }
    WriteOutcome Checked(int overwrite) {
        return JoinWaveChecked(nullptr, Target(overwrite).c_str(), first.c_str(), second.c_str(),
                               overwrite, nullptr);
    }
    // What the join wrote: the output, or the first file extended in place.
    std::vector<uint8_t> Result(int overwrite) const { return ReadFileBytes(Target(overwrite)); }
};

// The joined file in both modes: the first file's header and trailing chunks, the second
// file's samples only (its own chunks differ by tag and must not appear).
TEST(JoinWriter, JoinedFileHoldsBothSamplesInsideTheFirstFilesChunks) {
    const struct {
        const char* name;
        WaveShape shape1, shape2;
        uint32_t frames1, frames2;
    } cases[] = {
        {"chunks on both sides", {2, 16, true, 1}, {2, 16, true, 2}, 300, 200},
        {"first has no trailing bytes", {2, 16, false}, {2, 16, true, 2}, 300, 200},
        {"second has no samples", {1, 16, true, 1}, {1, 16, true, 2}, 300, 0},
        {"first has no samples", {1, 16, true, 1}, {1, 16, true, 2}, 0, 300},
        {"second's samples shorter than the first's trailing",
         {1, 8, true, 1},
         {1, 8, true, 2},
         50,
         3},
        {"odd 8-bit mono after even", {1, 8, true, 1}, {1, 8, true, 2}, 300, 201},
        {"odd 8-bit mono after odd", {1, 8, true, 1}, {1, 8, true, 2}, 301, 201},
        {"odd 24-bit mono, second empty", {1, 24, true, 1}, {1, 24, true, 2}, 301, 0},
        {"24-bit mono, odd first and second", {1, 24, true, 1}, {1, 24, true, 2}, 77, 5},
        {"one whole piece and one piece and a byte",
         {1, 8, true, 1},
         {1, 8, true, 2},
         0x40000,
         0x40001},
    };
    for (int overwrite : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", overwrite " << overwrite);
            JoinFixture f(MakeSource(c.shape1, c.frames1), MakeSource(c.shape2, c.frames2, 0, 7));
            ASSERT_EQ(f.Join(overwrite), 1);
            EXPECT_TRUE(f.Result(overwrite) == f.joined);
            EXPECT_TRUE(ReadFileBytes(f.second) == f.secondBytes);
            EXPECT_EQ(ListFolder(f.dir.Path()).size(), overwrite ? 2u : 3u);
        }
    }
}

TEST(JoinWriter, SameFileAsBothInputsGivesItsSamplesTwice) {
    const SourceWave source = MakeSource({2, 16}, 400);
    JoinFixture f(source, source);
    ASSERT_EQ(JoinWave(nullptr, f.output.c_str(), f.first.c_str(), f.first.c_str(), 0), 1);
    EXPECT_EQ(ReadFileBytes(f.output), source.Around(Concat(source.samples, source.samples)));
}

// Any difference in the 16 format bytes refuses the join, even where rate, width and channels
// agree; nothing is written.
TEST(JoinWriter, RefusesFormatsThatDifferInAnyField) {
    const WaveFormat base = FormatOf({2, 16});
    const struct {
        const char* name;
        void (*change)(WaveFormat&);
    } cases[] = {
        {"wFormatTag", [](WaveFormat& f) { f.wFormatTag = 3; }},
        {"nChannels", [](WaveFormat& f) { f.nChannels = 1; }},
        {"nSamplesPerSec", [](WaveFormat& f) { f.nSamplesPerSec = 48000; }},
        {"nAvgBytesPerSec", [](WaveFormat& f) { f.nAvgBytesPerSec += 1; }},
        {"nBlockAlign", [](WaveFormat& f) { f.nBlockAlign = 2; }},
        {"wBitsPerSample", [](WaveFormat& f) { f.wBitsPerSample = 8; }},
    };
    for (int overwrite : {0, 1}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.name << ", overwrite " << overwrite);
            JoinFixture f(MakeSource({2, 16}, 100), MakeSource({2, 16}, 100));
            WaveFormat other = base;
            c.change(other);
            f.secondBytes = RiffBuilder().FormatRaw(other).Data(SeededBytes(1, 400)).Bytes();
            ASSERT_TRUE(WriteFileBytes(f.second, f.secondBytes));
            EXPECT_EQ(f.Checked(overwrite).result, WriteResult::FormatsDiffer);
            EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
            EXPECT_EQ(ListFolder(f.dir.Path()).size(), 2u);
        }
    }
}

// Progress in bytes of the joined file, in 256ths: 786,476 bytes give D = 3072, the first
// file's samples end at byte 524,332 (170) and the second's at the end (256).
TEST(JoinWriter, PostsProgressThroughTheJoinedFile) {
    for (int overwrite : {0, 1}) {
        SCOPED_TRACE(overwrite);
        JoinFixture f(MakeSource({1, 8, false}, 0x80000), MakeSource({1, 8, false}, 0x40000));
        RecordingProgress progress;
        ASSERT_EQ(f.Join(overwrite, &progress), 1);
        const std::vector<uint32_t> expected = overwrite
                                                   ? std::vector<uint32_t>{0, 170, 256, 256}
                                                   : std::vector<uint32_t>{0, 0, 0, 170, 256, 256};
        EXPECT_EQ(progress.Values(), expected);
        for (const auto& post : progress.posts) EXPECT_EQ(post.first, f.Target(overwrite));
    }
}

// Joined files under 64 KiB: the values never pass 256, never go back, and end at 256.
TEST(JoinWriter, ProgressOfSmallFilesStaysWithinTheBar) {
    for (uint32_t frames : {5u, 120u, 500u, 20000u}) {
        SCOPED_TRACE(frames);
        JoinFixture f(MakeSource({1, 8, false}, frames), MakeSource({1, 8, false}, frames));
        RecordingProgress progress;
        ASSERT_EQ(f.Join(0, &progress), 1);
        const std::vector<uint32_t> values = progress.Values();
        ASSERT_FALSE(values.empty());
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_EQ(values.front(), 0u);
        EXPECT_EQ(values.back(), 256u);
    }
}

// Refused before anything is written: every file as it was, no new file, and the cause.
TEST(JoinWriter, RefusesAndLeavesEverythingAsItWas) {
    const struct {
        const char* name;
        int overwrite;
        const char* output;
        const char* second;
        bool firstClaimsMore, secondClaimsMore;
        WriteResult cause;
    } cases[] = {
        {"output is the first file spelled with ./", 0, "./first.wav", "second.wav", false, false,
         WriteResult::OutputIsInput},
        {"output is a symlink to the second file", 0, "link.wav", "second.wav", false, false,
         WriteResult::OutputIsInput},
        {"in place, second is a hard link to the first", 1, "first.wav", "hard.wav", false, false,
         WriteResult::OutputIsInput},
        {"in place, renamed onto the second file", 1, "second.wav", "second.wav", false, false,
         WriteResult::OutputIsInput},
        {"output is a folder", 0, "sub", "second.wav", false, false, WriteResult::BadRequest},
        {"in place, renamed onto a folder", 1, "sub", "second.wav", false, false,
         WriteResult::BadRequest},
        {"first file's data chunk claims more", 0, "out.wav", "second.wav", true, false,
         WriteResult::SourceDamaged},
        {"second file's data chunk claims more", 0, "out.wav", "second.wav", false, true,
         WriteResult::SourceDamaged},
        {"second file's data chunk claims more, in place", 1, "first.wav", "second.wav", false,
         true, WriteResult::SourceDamaged},
        {"missing second file", 1, "first.wav", "none.wav", false, false,
         WriteResult::SourceMissing},
        {"missing output folder", 0, "none/out.wav", "second.wav", false, false,
         WriteResult::FolderMissing},
        {"in place, renamed into a missing folder", 1, "none/out.wav", "second.wav", false, false,
         WriteResult::FolderMissing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JoinFixture f(MakeSource({2, 16}, 100), MakeSource({2, 16}, 100));
        const auto claimMore = [](const std::vector<uint8_t>& samples) {
            return RiffBuilder()
                .Format(1, 2, 44100, 16)
                .DataSizeField(samples.size() + 4)
                .Data(samples)
                .Bytes();
        };
        if (c.firstClaimsMore) f.firstBytes = claimMore(StaircaseSamples(FormatOf({2, 16}), 100));
        if (c.secondClaimsMore) f.secondBytes = claimMore(SeededBytes(3, 400));
        ASSERT_TRUE(WriteFileBytes(f.first, f.firstBytes));
        ASSERT_TRUE(WriteFileBytes(f.second, f.secondBytes));
        ASSERT_EQ(symlink("second.wav", f.dir.File("link.wav").c_str()), 0);
        ASSERT_EQ(link(f.first.c_str(), f.dir.File("hard.wav").c_str()), 0);
        ASSERT_EQ(mkdir(f.dir.File("sub").c_str(), 0755), 0);
        const std::vector<std::string> before = ListFolder(f.dir.Path());
        const WriteOutcome outcome =
            JoinWaveChecked(nullptr, f.dir.File(c.output).c_str(), f.first.c_str(),
                            f.dir.File(c.second).c_str(), c.overwrite, nullptr);
        EXPECT_EQ(outcome.result, c.cause);
        EXPECT_EQ(ListFolder(f.dir.Path()), before);
        EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
        EXPECT_EQ(ReadFileBytes(f.second), f.secondBytes);
    }
}

// An input held open by another process: refused, nothing written.
TEST(JoinWriter, RefusesAnInputHeldByAnotherProcess) {
    for (int overwrite : {0, 1}) {
        for (bool lockFirst : {true, false}) {
            SCOPED_TRACE(testing::Message() << "overwrite " << overwrite << " first " << lockFirst);
            JoinFixture f(MakeSource({2, 16}, 100), MakeSource({2, 16}, 100));
            ForeignLock lock(lockFirst ? f.first : f.second);
            ASSERT_TRUE(lock.Held());
            const WriteOutcome outcome = f.Checked(overwrite);
            EXPECT_EQ(outcome.result, WriteResult::SourceInUse);
            EXPECT_EQ(outcome.path, lockFirst ? f.first : f.second);
            EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
            EXPECT_EQ(ListFolder(f.dir.Path()).size(), 2u);
        }
    }
}

// A full disk: 0; an older output intact and no partial file; in place, the first file put back
// exactly as it was.
TEST(JoinWriter, FullDiskFailsCleanly) {
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const struct {
        const char* name;
        int overwrite;
        uint32_t frames2;
        long extraLimit;  // the limit, past the first file's size
    } cases[] = {
        {"fresh output", 0, 20000, 1000},
        {"in place", 1, 20000, 1000},
        {"in place, trailing bytes overlap their new place", 1, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        JoinFixture f(MakeSource({2, 16}, 20000), MakeSource({2, 16}, c.frames2, 0, 9));
        ASSERT_TRUE(WriteFileBytes(f.output, old));
        const auto blocks = [&] {
            struct stat st {};
            stat(f.first.c_str(), &st);
            return st.st_blocks;
        };
        const auto blocksBefore = blocks();
        const unsigned long limit = f.firstBytes.size() + c.extraLimit;
        EXPECT_EQ(RunInChild([&] { return int(f.Checked(c.overwrite).result); }, limit),
                  int(WriteResult::DiskFull));
        EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
        // Room taken ahead for the second file's samples is given back with the old end.
        EXPECT_EQ(blocks(), blocksBefore);
        EXPECT_EQ(ReadFileBytes(f.second), f.secondBytes);
        EXPECT_EQ(ReadFileBytes(f.output), old);
        EXPECT_EQ(ListFolder(f.dir.Path()).size(), 3u);
    }
}

// In place with another output name: the extended first file takes that name (over an older
// file there) and its own name is gone; the second file is only read.
TEST(JoinWriter, InPlaceJoinTakesTheOutputName) {
    const std::string names[] = {"out.wav", "FIRST.wav"};  // letter case makes another name
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        JoinFixture f(MakeSource({1, 8}, 301), MakeSource({1, 8}, 100, 0, 5));
        const std::string output = f.dir.File(name);
        ASSERT_TRUE(WriteFileBytes(output, {'o', 'l', 'd'}));
        ASSERT_TRUE(JoinWaveChecked(nullptr, output.c_str(), f.first.c_str(), f.second.c_str(),
                                    true, nullptr)
                        .Ok());
        EXPECT_EQ(ReadFileBytes(output), f.joined);
        EXPECT_EQ(ListFolder(f.dir.Path()), (std::vector<std::string>{name, "second.wav"}));
    }
}

// The rename to the output name is made sure of before the first file is touched: onto another
// filesystem it is refused with the cause, and nothing changes.
TEST(JoinWriter, InPlaceRenameThatCannotWorkChangesNothing) {
    JoinFixture f(MakeSource({2, 16}, 300), MakeSource({2, 16}, 100, 0, 5));
    const char* other = "/dev/shm";
    FileStamp here, there;
    if (!StampOfPath(f.dir.Path().c_str(), &here) || !StampOfPath(other, &there) ||
        here.device == there.device)
        GTEST_SKIP() << "no second filesystem";
    const std::string output = std::string(other) + "/mc-join-" + std::to_string(getpid()) + ".wav";
    const WriteOutcome outcome =
        JoinWaveChecked(nullptr, output.c_str(), f.first.c_str(), f.second.c_str(), true, nullptr);
    EXPECT_EQ(outcome.result, WriteResult::NotPermitted);
    EXPECT_EQ(outcome.path, output);
    EXPECT_FALSE(PathExists(output.c_str()));
    EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
    EXPECT_EQ(ListFolder(f.dir.Path()), (std::vector<std::string>{"first.wav", "second.wav"}));
}

// The first file changed since the window opened it: refused in both modes, nothing written.
TEST(JoinWriter, RefusesAFirstFileThatChangedSinceItsStamp) {
    for (int overwrite : {0, 1}) {
        SCOPED_TRACE(overwrite);
        JoinFixture f(MakeSource({2, 16}, 300), MakeSource({2, 16}, 100, 0, 5));
        FileStamp opened;
        ASSERT_EQ(StampOfPath(f.first.c_str(), &opened), 1);
        f.firstBytes = MakeSource({2, 16}, 500).Bytes();
        ASSERT_TRUE(WriteFileBytes(f.first, f.firstBytes));
        const WriteOutcome outcome =
            JoinWaveChecked(nullptr, f.Target(overwrite).c_str(), f.first.c_str(), f.second.c_str(),
                            overwrite, &opened);
        EXPECT_EQ(outcome.result, WriteResult::SourceChanged);
        EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
        EXPECT_EQ(ListFolder(f.dir.Path()).size(), 2u);
    }
}

// Another program cuts an input short during the join: the join fails with the cause instead of
// ending the program, no output is left, and in place the first file is put back.
TEST(JoinWriter, InputShrinkingUnderTheJoinFailsCleanly) {
    struct Truncating : ProgressTarget {
        std::string path;
        void Post(const char*, uint32_t) override { (void)!truncate(path.c_str(), 100); }
    };
    const struct {
        int overwrite;
        bool shrinkFirst;
    } cases[] = {{0, true}, {0, false}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "overwrite " << c.overwrite << " first " << c.shrinkFirst);
        JoinFixture f(MakeSource({2, 16}, 300000), MakeSource({2, 16}, 300000, 0, 5));
        Truncating shrink;
        shrink.path = c.shrinkFirst ? f.first : f.second;
        const WriteOutcome outcome =
            JoinWaveChecked(&shrink, f.Target(c.overwrite).c_str(), f.first.c_str(),
                            f.second.c_str(), c.overwrite, nullptr);
        EXPECT_EQ(outcome.result, WriteResult::SourceChanged);
        EXPECT_EQ(outcome.path, shrink.path);
        if (!c.shrinkFirst) {
            EXPECT_EQ(ReadFileBytes(f.first), f.firstBytes);
        }
        EXPECT_EQ(ListFolder(f.dir.Path()), (std::vector<std::string>{"first.wav", "second.wav"}));
    }
}

}  // namespace
