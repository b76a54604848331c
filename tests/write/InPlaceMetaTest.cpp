// In-place splits and joins with their chunks fixed: the file changed in place holds the very
// bytes the same operation writes as a new file, and a chunk before the samples that would
// change size is refused with every file as it was.
#include <gtest/gtest.h>

#include "tests/support/MetaChunks.h"
#include "tests/write/WriterTestSupport.h"
#include "write/BatchWrite.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kFrames = 901;  // odd: 8-bit parts end on a pad byte

// A broadcast wave with a timecode, sample count and checksum before the samples, and one
// marker and loop in each third; with `cuesFirst` the markers lie before the samples too.
Bytes Tagged(uint16_t channels, uint16_t bits, bool cuesFirst) {
    RiffBuilder file;
    file.Format(1, channels, 1000, bits);
    file.Chunk("bext", BextBody(123456)).Chunk("fact", FactBody(kFrames));
    file.Chunk("MD5 ", Bytes(16, 0xEE));
    const Bytes cue = CueBody({PointAt(1, 100), PointAt(2, 400), PointAt(3, 700)});
    const Bytes adtl = AdtlBody({Labl(1, "One"), Labl(2, "Two"), Note(3, "Three")});
    if (cuesFirst) file.Chunk("cue ", cue).Chunk("LIST", adtl);
    file.DataFrames(kFrames, Samples::Seeded(channels));
    if (!cuesFirst) file.Chunk("cue ", cue).Chunk("LIST", adtl);
    file.Chunk("smpl", SmplBody({{1, 50, 99}, {2, 350, 399}, {3, 650, 699}}));
    return file.Bytes();
}

BatchOptions Fixing(bool inPlace) {
    BatchOptions options;
    options.inPlace = inPlace;
    options.fixMetadata = true;
    return options;
}

std::vector<PartSpec> Thirds(const TempDir& dir, const std::string& first) {
    return {{0, 301, first}, {301, 601, dir.File("p2.wav")}, {601, kFrames, dir.File("p3.wav")}};
}

struct Shape {
    uint16_t channels, bits;
};
const Shape kShapes[] = {{1, 8}, {2, 16}};

TEST(InPlaceMeta, ASplitInPlaceWritesWhatANewFileHolds) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.bits);
        TempDir fresh, inPlace;
        const std::string src = fresh.File("src.wav"), kept = inPlace.File("src.wav");
        ASSERT_TRUE(WriteFileBytes(src, Tagged(shape.channels, shape.bits, false)) &&
                    WriteFileBytes(kept, Tagged(shape.channels, shape.bits, false)));
        const BatchOutcome expected =
            SplitIntoParts(src.c_str(), Thirds(fresh, fresh.File("p1.wav")), Fixing(false));
        const BatchOutcome done = SplitIntoParts(kept.c_str(), Thirds(inPlace, kept), Fixing(true));
        ASSERT_TRUE(expected.outcome.Ok() && done.outcome.Ok()) << done.outcome.path;
        EXPECT_EQ(ReadFileBytes(kept), ReadFileBytes(fresh.File("p1.wav")));
        for (const char* part : {"p2.wav", "p3.wav"})
            EXPECT_EQ(ReadFileBytes(inPlace.File(part)), ReadFileBytes(fresh.File(part))) << part;
        ASSERT_EQ(done.parts.size(), 3u);
        EXPECT_TRUE(done.parts[0].verified);
        EXPECT_EQ(done.parts[0].patches, expected.parts.at(0).patches);
        EXPECT_FALSE(done.parts[0].patches.empty());
    }
}

TEST(InPlaceMeta, AJoinOfThreeInPlaceWritesWhatANewFileHolds) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.bits);
        TempDir dir;
        const std::string src = dir.File("src.wav"), p1 = dir.File("p1.wav");
        ASSERT_TRUE(WriteFileBytes(src, Tagged(shape.channels, shape.bits, false)));
        ASSERT_TRUE(SplitIntoParts(src.c_str(), Thirds(dir, p1), Fixing(false)).outcome.Ok());
        const std::vector<std::string> inputs{p1, dir.File("p2.wav"), dir.File("p3.wav")};
        const std::string joined = dir.File("joined.wav");
        const BatchOutcome expected = JoinFiles(joined.c_str(), inputs, Fixing(false));
        const BatchOutcome done = JoinFiles(p1.c_str(), inputs, Fixing(true));
        ASSERT_TRUE(expected.outcome.Ok() && done.outcome.Ok()) << done.outcome.path;
        EXPECT_EQ(ReadFileBytes(p1), ReadFileBytes(joined));
        EXPECT_TRUE(done.parts.at(0).verified);
        EXPECT_EQ(done.parts[0].patches, expected.parts.at(0).patches);
    }
}

TEST(InPlaceMeta, AChunkBeforeTheSamplesThatWouldChangeSizeIsRefused) {
    TempDir dir;
    const std::string src = dir.File("src.wav"), p1 = dir.File("p1.wav");
    const Bytes source = Tagged(2, 16, true);
    ASSERT_TRUE(WriteFileBytes(src, source));
    ASSERT_TRUE(SplitIntoParts(src.c_str(), Thirds(dir, p1), Fixing(false)).outcome.Ok());
    const std::vector<std::string> inputs{p1, dir.File("p2.wav"), dir.File("p3.wav")};
    std::vector<Bytes> before;
    for (const std::string& input : inputs) before.push_back(ReadFileBytes(input));
    TempDir other;
    const WriteOutcome outcomes[] = {
        SplitIntoParts(src.c_str(), Thirds(other, src), Fixing(true)).outcome,
        JoinFiles(p1.c_str(), inputs, Fixing(true)).outcome,
    };
    EXPECT_EQ(outcomes[0].result, WriteResult::NeedsNewFiles);
    EXPECT_EQ(outcomes[0].path, src);
    EXPECT_EQ(outcomes[1].result, WriteResult::NeedsNewFiles);
    EXPECT_EQ(outcomes[1].path, p1);
    EXPECT_EQ(ReadFileBytes(src), source);
    for (size_t i = 0; i < inputs.size(); ++i) EXPECT_EQ(ReadFileBytes(inputs[i]), before[i]);
    EXPECT_TRUE(ListFolder(other.Path()).empty());
    EXPECT_EQ(ListFolder(dir.Path()).size(), 4u);
}

}  // namespace
