// Every writer on a filesystem that shares blocks (an XFS image) writes the same bytes as on one
// that does not (the build folder), and its outputs share the source's blocks wherever the
// samples sit at the same offset within a block.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>

#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "meta/Md5Fixup.h"
#include "platform/Clone.h"
#include "platform/PathText.h"
#include "tests/support/XfsImage.h"
#include "tests/write/WriterTestSupport.h"
#include "wave/WaveInfo.h"
#include "write/BatchStaging.h"
#include "write/BatchWrite.h"
#include "write/Repair.h"

namespace {

constexpr uint64_t kBlock = XfsImage::kBlockBytes;
const WaveShape kStereo{2, 16, true, 0};
constexpr uint32_t kFrames = 700001;  // 2.8 MB of samples, an odd number of frames
constexpr uint32_t kCut1 = 100003, kCut2 = 400001;

// A folder of its own on a filesystem, removed with what it holds.
struct Scratch {
    explicit Scratch(const std::string& base) : path(base + "/clone-writers") {
        std::filesystem::remove_all(path);
        std::filesystem::create_directory(path);
    }
    ~Scratch() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::string File(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

// The sample bytes `bytes` long from `first` in an input that an output holds at `at` within
// its own samples; `shares` says whether its whole blocks must be the input's own.
struct Segment {
    std::string output, input;
    uint64_t first, at, bytes;
    bool shares;
};

struct WriterCase {
    const char* name;
    std::function<void(const Scratch&)> write;
    std::map<std::string, std::vector<uint8_t>> outputs;  // name: its bytes
    std::vector<Segment> segments;
};

const SourceWave& SourceA() {
    static const SourceWave a = MakeSource(kStereo, kFrames, 0, 7);
    return a;
}
const SourceWave& SourceB() {
    static const SourceWave b = MakeSource(WaveShape{2, 16, true, 1}, kCut2, 0, 9);
    return b;
}

void WriteSources(const Scratch& dir) {
    ASSERT_EQ(1, WriteFileBytes(dir.File("a.wav"), SourceA().Bytes()));
    ASSERT_EQ(1, WriteFileBytes(dir.File("b.wav"), SourceB().Bytes()));
}

uint64_t DataOffsetOfBytes(const std::vector<uint8_t>& bytes) {
    WaveInfo info;
    EXPECT_EQ(WaveReadResult::Read, ReadWaveInfoFromMemory(bytes.data(), bytes.size(), &info));
    return info.dataOffset;
}

// A part as the split writes it with alignment: a JUNK chunk before the data chunk moves its
// samples to the block offset they have in the source (the RIFF size grows by as much).
std::vector<uint8_t> AlignedPart(uint32_t from, uint32_t to) {
    const std::vector<uint8_t> part = SourceA().Part(from, to);
    const uint64_t dataOffset = DataOffsetOfBytes(part);
    const uint64_t sourceAt = dataOffset + uint64_t{from} * 4;
    uint64_t junk = (sourceAt - dataOffset) % kBlock;
    if (junk == 0) return part;
    if (junk < 8) junk += kBlock;
    std::vector<uint8_t> chunk{'J', 'U', 'N', 'K'};
    for (int i = 0; i < 4; ++i) chunk.push_back(uint8_t((junk - 8) >> (8 * i)));
    chunk.resize(junk, 0);
    std::vector<uint8_t> aligned = Slice(part, 0, dataOffset - 8);
    aligned.insert(aligned.end(), chunk.begin(), chunk.end());
    aligned.insert(aligned.end(), part.begin() + dataOffset - 8, part.end());
    const uint32_t riffSize = uint32_t(aligned.size() - 8);
    std::memcpy(aligned.data() + 4, &riffSize, 4);
    return aligned;
}

void DivideInWindow(const Scratch& dir) {
    std::vector<std::vector<char>> paths;
    SplitOutput outputs[3] = {{0, kCut1, nullptr, 0}, {kCut1, kCut2, nullptr, 0},
                              {kCut2, kFrames, nullptr, 0}};
    for (int i = 0; i < 3; ++i) {
        paths.emplace_back(kPathBufferBytes, '\0');
        dir.File("part" + std::to_string(i + 1) + ".wav").copy(paths.back().data(), kMaxPathChars);
        outputs[i].path = paths.back().data();
    }
    const std::string source = dir.File("a.wav");
    ASSERT_TRUE(SplitWaveChecked(nullptr, source.c_str(), outputs, 3, false, nullptr).Ok());
}

void SplitBatch(const Scratch& dir, bool align) {
    BatchOptions options;
    options.align = align;
    const std::vector<PartSpec> parts{{0, kCut1, dir.File("part1.wav")},
                                      {kCut1, kCut2, dir.File("part2.wav")},
                                      {kCut2, kFrames, dir.File("part3.wav")}};
    const BatchOutcome done = SplitIntoParts(dir.File("a.wav").c_str(), parts, options);
    ASSERT_TRUE(done.outcome.Ok());
    for (const WrittenPart& part : done.parts) {
        EXPECT_TRUE(part.verified);
        EXPECT_EQ(align, part.aligned) << part.path;
    }
}

std::vector<WriterCase> Cases() {
    const SourceWave& a = SourceA();
    const std::map<std::string, std::vector<uint8_t>> parts{
        {"part1.wav", a.Part(0, kCut1)},
        {"part2.wav", a.Part(kCut1, kCut2)},
        {"part3.wav", a.Part(kCut2, kFrames)}};
    const std::map<std::string, std::vector<uint8_t>> alignedParts{
        {"part1.wav", AlignedPart(0, kCut1)},
        {"part2.wav", AlignedPart(kCut1, kCut2)},
        {"part3.wav", AlignedPart(kCut2, kFrames)}};
    const std::map<std::string, std::vector<uint8_t>> joined{
        {"joined.wav", a.Around(Concat(a.samples, SourceB().samples))}};
    const uint64_t cut1 = kCut1 * 4, cut2 = kCut2 * 4, end = kFrames * 4;
    // Without alignment only part 1 (the source's own offsets) shares; the others' samples
    // begin 4 × the cut frame further into a block than in the source.
    const std::vector<Segment> unaligned{{"part1.wav", "a.wav", 0, 0, cut1, true},
                                         {"part2.wav", "a.wav", cut1, 0, cut2 - cut1, false},
                                         {"part3.wav", "a.wav", cut2, 0, end - cut2, false}};
    std::vector<Segment> aligned = unaligned;
    for (Segment& segment : aligned) segment.shares = true;
    return {
        {"divide in the window", DivideInWindow, parts, unaligned},
        {"join in the window",
         [](const Scratch& dir) {
             ASSERT_TRUE(JoinWaveChecked(nullptr, dir.File("joined.wav").c_str(),
                                         dir.File("a.wav").c_str(), dir.File("b.wav").c_str(),
                                         false, nullptr)
                             .Ok());
         },
         joined,
         {{"joined.wav", "a.wav", 0, 0, end, true}, {"joined.wav", "b.wav", 0, end, cut2, false}}},
        {"batch split", [](const Scratch& dir) { SplitBatch(dir, false); }, parts, unaligned},
        {"batch split, aligned", [](const Scratch& dir) { SplitBatch(dir, true); }, alignedParts,
         aligned},
        {"batch join",
         [](const Scratch& dir) {
             const BatchOutcome done = JoinFiles(dir.File("joined.wav").c_str(),
                                                    {dir.File("a.wav"), dir.File("b.wav")}, {});
             ASSERT_TRUE(done.outcome.Ok());
             EXPECT_TRUE(done.parts.at(0).verified);
         },
         joined,
         {{"joined.wav", "a.wav", 0, 0, end, true}, {"joined.wav", "b.wav", 0, end, cut2, false}}},
        {"repair of a sound file to a copy",
         [](const Scratch& dir) {
             ASSERT_TRUE(RepairToCopy(dir.File("a.wav").c_str(), dir.File("copy.wav").c_str())
                             .Ok());
         },
         {{"copy.wav", a.Bytes()}},
         {{"copy.wav", "a.wav", 0, 0, end, true}}},
    };
}

uint64_t DataOffsetOf(const std::string& path) {
    WaveInfo info;
    EXPECT_EQ(WaveReadResult::Read, ReadWaveInfo(path.c_str(), &info)) << path;
    return info.dataOffset;
}

// 1 when the whole blocks of the segment sit on the input's own blocks; -1 when it has none.
int SegmentShares(const Scratch& dir, const Segment& s) {
    const uint64_t from = DataOffsetOf(dir.File(s.input)) + s.first;
    const uint64_t to = DataOffsetOf(dir.File(s.output)) + s.at;
    const CloneSplit split = SplitForClone(from, to, s.bytes, kBlock);
    if (split.blockBytes == 0) return s.shares ? 0 : -1;
    const File input = File::OpenShared(dir.File(s.input).c_str());
    const File output = File::OpenShared(dir.File(s.output).c_str());
    return SharesBlocks(input, from + split.headBytes, output, to + split.headBytes,
                        split.blockBytes);
}

TEST(CloneWriters, EveryWriterWritesTheSameBytesAndSharesWhereTheSamplesLineUp) {
    const XfsImage& xfs = SharedXfsImage();
    if (!xfs.Ready()) {
        std::printf("note: no XFS image, clone cases skipped: %s\n", xfs.Note().c_str());
        GTEST_SKIP() << xfs.Note();
    }
    const Scratch plain(std::filesystem::current_path().string()), shared(xfs.Path(""));
    ASSERT_EQ(CloneBlockBytesAt(plain.path.c_str()), kBlock) << "aligned bytes would differ";
    WriteSources(plain);
    WriteSources(shared);
    for (const WriterCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        c.write(plain);
        const uint64_t freeBefore = xfs.FreeBytes();
        c.write(shared);
        // Space goes only to what was copied: the segments that cannot share, and a few blocks
        // of header, partial blocks and trailing chunks per output.
        uint64_t copied = c.outputs.size() * 4 * kBlock;
        for (const Segment& segment : c.segments) copied += segment.shares ? 0 : segment.bytes;
        // The blocks of the last case's outputs may still be coming free.
        const uint64_t freeAfter = xfs.FreeBytes();
        EXPECT_LT(freeBefore > freeAfter ? freeBefore - freeAfter : 0, copied + 16 * kBlock);
        for (const auto& [output, bytes] : c.outputs) {
            EXPECT_TRUE(ReadFileBytes(plain.File(output)) == bytes) << output;
            EXPECT_TRUE(ReadFileBytes(shared.File(output)) == bytes) << output;
        }
        for (const Segment& segment : c.segments) {
            SCOPED_TRACE(segment.output + " from " + segment.input);
            EXPECT_EQ(segment.shares ? 1 : 0, SegmentShares(shared, segment) == 1);
            EXPECT_NE(1, SegmentShares(plain, segment));
        }
        for (const auto& [output, bytes] : c.outputs) {
            std::filesystem::remove(plain.File(output));
            std::filesystem::remove(shared.File(output));
        }
    }
}

// A byte changed in a cloned span after the write breaks the sharing: the verification no
// longer proves it by the extent map and finds it by reading.
void FlipSampleByte(const char* temporaryPath) {
    std::FILE* file = std::fopen(temporaryPath, "r+b");
    if (!file) return;
    std::fseek(file, 1 << 20, SEEK_SET);
    const int byte = std::fgetc(file);
    std::fseek(file, 1 << 20, SEEK_SET);
    std::fputc(byte ^ 0xFF, file);
    std::fclose(file);
}

TEST(CloneWriters, AChangedCloneFailsTheVerification) {
    const XfsImage& xfs = SharedXfsImage();
    if (!xfs.Ready()) {
        std::printf("note: no XFS image, clone cases skipped: %s\n", xfs.Note().c_str());
        GTEST_SKIP() << xfs.Note();
    }
    const Scratch shared(xfs.Path(""));
    WriteSources(shared);
    SetBeforeRereadForTest(FlipSampleByte);
    BatchOptions options;
    options.align = true;
    const BatchOutcome done = SplitIntoParts(
        shared.File("a.wav").c_str(), {{0, kFrames, shared.File("whole.wav")}}, options);
    SetBeforeRereadForTest(nullptr);
    EXPECT_EQ(WriteResult::VerifyFailed, done.outcome.result);
    EXPECT_FALSE(std::filesystem::exists(shared.File("whole.wav")));
}

// The MD5 of an aligned part's samples, most of them cloned and so never copied through the
// writer, is the digest of those samples, as on a filesystem that copies them.
TEST(CloneWriters, AnAlignedPartHoldsTheMd5OfItsSamples) {
    const XfsImage& xfs = SharedXfsImage();
    if (!xfs.Ready()) {
        std::printf("note: no XFS image, clone cases skipped: %s\n", xfs.Note().c_str());
        GTEST_SKIP() << xfs.Note();
    }
    const Scratch shared(xfs.Path(""));
    const std::vector<uint8_t>& samples = SourceA().samples;
    Md5Stream whole;
    whole.Add(samples.data(), uint32_t(samples.size()));
    const Md5Digest digest = whole.Finish();
    const std::vector<uint8_t> source = RiffBuilder()
                                            .Format(1, 2, 44100, 16)
                                            .Data(samples)
                                            .Chunk("MD5 ", {digest.begin(), digest.end()})
                                            .Bytes();
    ASSERT_EQ(1, WriteFileBytes(shared.File("md5.wav"), source));
    BatchOptions options;
    options.align = options.fixMetadata = true;
    const std::vector<PartSpec> parts = {{0, kCut1, shared.File("p1.wav")},
                                         {kCut1, kFrames, shared.File("p2.wav")}};
    ASSERT_TRUE(SplitIntoParts(shared.File("md5.wav").c_str(), parts, options).outcome.Ok());
    for (const PartSpec& part : parts) {
        SCOPED_TRACE(part.path);
        const std::vector<uint8_t> bytes = ReadFileBytes(part.path);
        WaveInfo info;
        ASSERT_EQ(WaveReadResult::Read, ReadWaveInfoFromMemory(bytes.data(), bytes.size(), &info));
        Md5Stream expected;
        expected.Add(samples.data() + part.firstFrame * 4,
                     uint32_t((part.endFrame - part.firstFrame) * 4));
        const Md5Digest partDigest = expected.Finish();
        const ChunkInfo& md5 = info.chunks.back();
        ASSERT_EQ(std::string(md5.id, 4), "MD5 ");
        EXPECT_TRUE(std::equal(partDigest.begin(), partDigest.end(), bytes.begin() + md5.offset + 8));
        EXPECT_EQ(1, SegmentShares(shared, {NameOf(part.path), "md5.wav",
                                            part.firstFrame * 4, 0,
                                            (part.endFrame - part.firstFrame) * 4, true}));
    }
}

}  // namespace
