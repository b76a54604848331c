// Files past 4 GiB, sparse: the container of every output against the rules (RIFF when it fits,
// else RF64 or BW64 through the source's ds64, a leading JUNK or an inserted ds64), byte for byte
// where the file has bytes, and the frames that ffprobe and soxi read.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>

#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"
#include "tests/write/LargeWave.h"
#include "tests/write/WriterTestSupport.h"
#include "write/BatchWrite.h"
#include "write/Repair.h"

namespace {

constexpr uint64_t kMiB = uint64_t{1} << 20;

enum class Op { Split, SplitInPlace, Join, JoinInPlace, BatchJoinInPlace };

struct LargeCase {
    const char* name;
    Op op;
    std::vector<LargeWave> inputs;
    uint64_t divideByte;  // splits: where the second part begins
    // The outputs: a split's two parts (in place: the source, then the second part), a join's
    // file (in place: the first input).
    std::vector<LargeWave> expected;
};

LargeWave Expect(const char* magic, Lead lead, std::vector<uint8_t> leadTail, uint64_t dataBytes,
                 std::vector<MarkedRun> runs, bool trailing = true) {
    return LargeWave{magic, lead, std::move(leadTail), dataBytes, std::move(runs), trailing};
}

// The runs of two joined inputs: the first's at 0, the second's after its samples.
std::vector<MarkedRun> Joined(const LargeWave& a, const LargeWave& b) {
    std::vector<MarkedRun> runs = a.runs, second = RunsOf(b, 0, b.dataBytes, a.dataBytes);
    runs.insert(runs.end(), second.begin(), second.end());
    return runs;
}

const std::vector<uint8_t> kTail{0xA1, 0xA2, 0xA3, 0xA4};  // LargeSource's JUNK tail

std::vector<LargeCase> Cases() {
    const uint64_t g = kGiB;
    const LargeWave rf64 = LargeSource("RF64", Lead::Ds64, 4 * g + g / 2, 1);
    const LargeWave bw64 = LargeSource("BW64", Lead::Ds64, 4 * g + g / 2, 1);
    const LargeWave smallRiff = LargeSource("RIFF", Lead::None, kMiB, 2);
    const LargeWave smallRf64 = LargeSource("RF64", Lead::Ds64, kMiB, 1);
    const uint64_t half = 2 * g + g / 2;
    const LargeWave plain = LargeSource("RIFF", Lead::None, half, 1);
    const LargeWave junk = LargeSource("RIFF", Lead::Junk, half, 1);
    const LargeWave second = LargeSource("RIFF", Lead::None, half, 2);
    const LargeWave bare = LargeSource("RIFF", Lead::None, half, 1, false);
    const LargeWave bareJunk = LargeSource("RIFF", Lead::Junk, half, 1, false);
    const uint64_t cut = g / 4, rest = rf64.dataBytes - cut, kept = 4 * g + g / 4;
    return {
        {"RF64 divides into a RIFF part and an RF64 part",
         Op::Split,
         {rf64},
         cut,
         {Expect("RIFF", Lead::Junk, {}, cut, RunsOf(rf64, 0, cut, 0)),
          Expect("RF64", Lead::Ds64, {}, rest, RunsOf(rf64, cut, rest, 0))}},
        {"BW64 stays BW64 past 4 GiB",
         Op::Split,
         {bw64},
         cut,
         {Expect("RIFF", Lead::Junk, {}, cut, RunsOf(bw64, 0, cut, 0)),
          Expect("BW64", Lead::Ds64, {}, rest, RunsOf(bw64, cut, rest, 0))}},
        {"RIFF divides into RIFF parts",
         Op::Split,
         {smallRiff},
         kMiB / 2,
         {Expect("RIFF", Lead::None, {}, kMiB / 2, RunsOf(smallRiff, 0, kMiB / 2, 0)),
          Expect("RIFF", Lead::None, {}, kMiB / 2, RunsOf(smallRiff, kMiB / 2, kMiB / 2, 0))}},
        {"RF64 keeping a part that fits demotes in place",
         Op::SplitInPlace,
         {rf64},
         g,
         {Expect("RIFF", Lead::Junk, {}, g, RunsOf(rf64, 0, g, 0)),
          Expect("RIFF", Lead::Junk, {}, rf64.dataBytes - g,
                 RunsOf(rf64, g, rf64.dataBytes - g, 0))}},
        {"RF64 keeping more than 4 GiB stays RF64 in place",
         Op::SplitInPlace,
         {rf64},
         kept,
         {Expect("RF64", Lead::Ds64, {}, kept, RunsOf(rf64, 0, kept, 0)),
          Expect("RIFF", Lead::Junk, {}, g / 4, RunsOf(rf64, kept, g / 4, 0))}},
        {"join past 4 GiB inserts a ds64",
         Op::Join,
         {plain, second},
         0,
         {Expect("RF64", Lead::Ds64, {}, 2 * half, Joined(plain, second))}},
        {"join past 4 GiB turns a leading JUNK into ds64",
         Op::Join,
         {junk, second},
         0,
         {Expect("RF64", Lead::Ds64, kTail, 2 * half, Joined(junk, second))}},
        {"join of BW64 past 4 GiB is BW64",
         Op::Join,
         {LargeSource("BW64", Lead::Ds64, half, 1), second},
         0,
         {Expect("BW64", Lead::Ds64, {}, 2 * half,
                 Joined(LargeSource("BW64", Lead::Ds64, half, 1), second))}},
        {"join that fits demotes an RF64 first file",
         Op::Join,
         {smallRf64, smallRiff},
         0,
         {Expect("RIFF", Lead::Junk, {}, 2 * kMiB, Joined(smallRf64, smallRiff))}},
        {"in-place join past 4 GiB promotes through the JUNK",
         Op::JoinInPlace,
         {bareJunk, second},
         0,
         {Expect("RF64", Lead::Ds64, kTail, 2 * half, Joined(bareJunk, second), false)}},
        {"in-place join past 4 GiB without a JUNK rewrites beside",
         Op::JoinInPlace,
         {bare, second},
         0,
         {Expect("RF64", Lead::Ds64, {}, 2 * half, Joined(bare, second), false)}},
        {"batch in-place join past 4 GiB promotes through the JUNK",
         Op::BatchJoinInPlace,
         {bareJunk, second},
         0,
         {Expect("RF64", Lead::Ds64, kTail, 2 * half, Joined(bareJunk, second), false)}},
        {"batch in-place join past 4 GiB without a JUNK rewrites beside",
         Op::BatchJoinInPlace,
         {bare, second},
         0,
         {Expect("RF64", Lead::Ds64, {}, 2 * half, Joined(bare, second), false)}},
        {"in-place join that fits demotes an RF64 first file",
         Op::JoinInPlace,
         {smallRf64, smallRiff},
         0,
         {Expect("RIFF", Lead::Junk, {}, 2 * kMiB, Joined(smallRf64, smallRiff))}},
    };
}

// Runs the case's writer; returns the paths of its outputs, in the order of `expected`.
std::vector<std::string> RunCase(const LargeCase& c, const TempDir& dir, WriteOutcome* outcome) {
    const std::string in0 = dir.File("in0.wav"), in1 = dir.File("in1.wav");
    const std::string a = dir.File("a.wav"), b = dir.File("b.wav"), out = dir.File("out.wav");
    const uint32_t divide = uint32_t(c.divideByte / kFrameBytes);
    const uint32_t end = uint32_t(c.inputs[0].dataBytes / kFrameBytes);
    switch (c.op) {
        case Op::Split:
            *outcome = SplitChecked(in0, divide, end, a, b, false);
            return {a, b};
        case Op::SplitInPlace:
            *outcome = SplitChecked(in0, divide, end, in0, b, true);
            return {in0, b};
        case Op::Join:
            *outcome =
                JoinWaveChecked(nullptr, out.c_str(), in0.c_str(), in1.c_str(), false, nullptr);
            return {out};
        case Op::JoinInPlace:
            *outcome =
                JoinWaveChecked(nullptr, in0.c_str(), in0.c_str(), in1.c_str(), true, nullptr);
            return {in0};
        case Op::BatchJoinInPlace: {
            BatchOptions options;
            options.inPlace = true;
            *outcome = JoinFiles(in0.c_str(), {in0, in1}, options).outcome;
            return {in0};
        }
    }
    return {};
}

TEST(LargeFiles, OutputsFollowTheContainerRules) {
    for (const LargeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        for (size_t i = 0; i < c.inputs.size(); ++i)
            ASSERT_TRUE(WriteLargeWave(dir.File("in" + std::to_string(i) + ".wav"), c.inputs[i]));
        WriteOutcome outcome;
        const std::vector<std::string> outputs = RunCase(c, dir, &outcome);
        ASSERT_TRUE(outcome.Ok()) << int(outcome.result) << " " << outcome.path;
        for (size_t i = 0; i < outputs.size(); ++i) {
            EXPECT_EQ(DiffersFrom(outputs[i], c.expected[i]), "") << outputs[i];
            // sox reads every byte of an RF64 file to count its frames (and refuses BW64): it
            // reads the RIFF outputs here and one RF64 join below.
            const std::string frames = std::to_string(c.expected[i].dataBytes / kFrameBytes);
            const bool riff = std::string(c.expected[i].magic) == "RIFF";
            EXPECT_EQ(FramesByTools(outputs[i], riff), frames + " " + (riff ? frames : ""))
                << outputs[i];
        }
        // Nothing else is left in the folder: no temporary file, no journal.
        size_t files = ListFolder(dir.Path()).size(), expected = outputs.size();
        if (c.op == Op::Split || c.op == Op::Join) expected += c.inputs.size();
        if (c.op == Op::JoinInPlace || c.op == Op::BatchJoinInPlace) expected += 1;
        EXPECT_EQ(files, expected);
    }
}

// The join of two 2.5 GiB files, as sox reads it.
TEST(LargeFiles, SoxReadsAJoinPast4GiB) {
    TempDir dir;
    const uint64_t half = 2 * kGiB + kGiB / 2;
    ASSERT_TRUE(WriteLargeWave(dir.File("a.wav"), LargeSource("RIFF", Lead::None, half, 1)));
    ASSERT_TRUE(WriteLargeWave(dir.File("b.wav"), LargeSource("RIFF", Lead::None, half, 2)));
    const std::string out = dir.File("out.wav");
    ASSERT_TRUE(JoinWaveChecked(nullptr, out.c_str(), dir.File("a.wav").c_str(),
                                dir.File("b.wav").c_str(), false, nullptr)
                    .Ok());
    const std::string frames = std::to_string(2 * half / kFrameBytes);
    EXPECT_EQ(FramesByTools(out, true), frames + " " + frames);
}

// An in-place join with fix-ups past 4 GiB, whose first file has no room for a ds64: written
// whole beside the first and put over it, the fact chunk's count given to the ds64 (0xFFFFFFFF
// in the chunk).
TEST(LargeFiles, AnInPlaceJoinWithFixUpsPast4GiBIsWrittenBeside) {
    TempDir dir;
    const uint64_t half = 2 * kGiB + kGiB / 2;
    const std::string first = dir.File("a.wav"), second = dir.File("b.wav");
    for (const std::string& path : {first, second}) {
        RiffBuilder header;
        header.Format(1, 2, 48000, 16).Chunk("fact", FactBody(uint32_t(half / kFrameBytes)));
        const size_t headerBytes = header.DataSizeField(uint32_t(half)).Data({}).Bytes().size();
        header.RiffSizeField(uint32_t(headerBytes + half - 8));
        ASSERT_EQ(header.WriteTo(path), 1);
        if (truncate(path.c_str(), off_t(headerBytes + half)) != 0)
            GTEST_SKIP() << "no sparse files here";
    }
    FileStamp secondBefore, secondAfter;
    ASSERT_TRUE(StampOfPath(second.c_str(), &secondBefore));
    BatchOptions options;
    options.inPlace = true;
    options.fixMetadata = true;
    const BatchOutcome done = JoinFiles(first.c_str(), {first, second}, options);
    ASSERT_TRUE(done.outcome.Ok()) << int(done.outcome.result);
    ASSERT_EQ(done.parts.size(), 1u);
    EXPECT_TRUE(done.parts[0].verified);
    EXPECT_EQ(done.parts[0].container, Container::Rf64);
    const FixupRecord factRecord{.chunk = "fact", .field = "samples",
                                 .before = std::to_string(half / kFrameBytes), .after = "4294967295"};
    EXPECT_NE(std::find(done.parts[0].patches.begin(), done.parts[0].patches.end(), factRecord),
              done.parts[0].patches.end());
    WaveInfo info;
    ASSERT_EQ(ReadWaveInfo(first.c_str(), &info), WaveReadResult::Read);
    EXPECT_EQ(info.dataSize, 2 * half);
    const auto fact = std::find_if(info.chunks.begin(), info.chunks.end(),
                                   [](const ChunkInfo& c) { return std::string(c.id, 4) == "fact"; });
    ASSERT_NE(fact, info.chunks.end());
    const File file = File::OpenShared(first.c_str());
    std::vector<uint8_t> count(4);
    ASSERT_TRUE(file.ReadAt(fact->offset + 8, count.data(), 4));
    EXPECT_EQ(count, std::vector<uint8_t>(4, 0xFF));
    ASSERT_TRUE(StampOfPath(second.c_str(), &secondAfter));
    EXPECT_TRUE(secondAfter == secondBefore);
    EXPECT_EQ(ListFolder(dir.Path()), (std::vector<std::string>{"a.wav", "b.wav"}));
}

// A source whose 2 GiB JUNK chunk before the samples is a hole (a reserve a recorder never
// filled, or a copy made sparse), with `dataSizeField` in its data chunk; nothing but its header
// and 4 MiB of samples takes blocks.
bool WriteSparseJunkSource(const std::string& path, uint32_t dataSizeField) {
    const uint64_t junk = 2 * kGiB;
    const std::vector<uint8_t> samples = SeededBytes(5, 4 * kMiB);
    std::vector<uint8_t> data = RiffBuilder().Data(samples).Bytes();
    data.erase(data.begin(), data.begin() + 12);
    std::memcpy(data.data() + 4, &dataSizeField, 4);
    RiffBuilder head;
    head.Format(1, 2, 48000, 16).SizedChunk("JUNK", uint32_t(junk), {});
    const uint64_t headBytes = head.Bytes().size();
    const std::vector<uint8_t> header =
        head.RiffSizeField(uint32_t(headBytes + junk + data.size() - 8)).Bytes();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool ok = std::fwrite(header.data(), 1, header.size(), file) == header.size() &&
                    fseeko(file, off_t(headBytes + junk), SEEK_SET) == 0 &&
                    std::fwrite(data.data(), 1, data.size(), file) == data.size();
    return std::fclose(file) == 0 && ok;
}

// Every writer keeps the source's hole a hole: an output takes no more blocks than the bytes
// written to it and a MiB, not its whole size ahead of the copy.
TEST(LargeFiles, ASparseSourceGivesSparseOutputs) {
    TempDir dir;
    const std::string source = dir.File("sparse.wav"), damaged = dir.File("unset.wav");
    ASSERT_TRUE(WriteSparseJunkSource(source, 4 * kMiB));
    ASSERT_TRUE(WriteSparseJunkSource(damaged, 0xFFFFFFFF));
    struct stat st {};
    ASSERT_EQ(stat(source.c_str(), &st), 0);
    if (uint64_t(st.st_blocks) * 512 > 16 * kMiB) GTEST_SKIP() << "no sparse files here";
    const uint32_t frames = 1 << 20;
    const std::vector<std::string> parts{dir.File("p1.wav"), dir.File("p2.wav"),
                                         dir.File("p3.wav")};
    const auto batchParts = [&] {
        return std::vector<PartSpec>{{0, frames / 4, parts[0]},
                                     {frames / 4, frames / 2, parts[1]},
                                     {frames / 2, frames, parts[2]}};
    };
    const struct {
        const char* name;
        std::function<bool()> write;
        std::vector<std::string> outputs;
    } cases[] = {
        {"batch split with fix-ups",
         [&] {
             BatchOptions options;
             options.fixMetadata = true;
             return SplitIntoParts(source.c_str(), batchParts(), options).outcome.Ok();
         },
         parts},
        {"batch split of byte copies",
         [&] { return SplitIntoParts(source.c_str(), batchParts(), {}).outcome.Ok(); }, parts},
        {"batch join",
         [&] { return JoinFiles(parts[0].c_str(), {source, source}, {}).outcome.Ok(); },
         {parts[0]}},
        {"divide in the window",
         [&] { return SplitChecked(source, frames / 2, frames, parts[0], parts[1], false).Ok(); },
         {parts[0], parts[1]}},
        {"join in the window",
         [&] {
             return JoinWaveChecked(nullptr, parts[0].c_str(), source.c_str(), source.c_str(),
                                    false, nullptr)
                 .Ok();
         },
         {parts[0]}},
        {"repair to a copy",
         [&] { return RepairToCopy(damaged.c_str(), parts[0].c_str()).Ok(); }, {parts[0]}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.write());
        for (const std::string& output : c.outputs) {
            ASSERT_EQ(stat(output.c_str(), &st), 0) << output;
            const uint64_t written = uint64_t(st.st_size) - 2 * kGiB;
            EXPECT_LE(uint64_t(st.st_blocks) * 512, written + kMiB) << output;
            std::remove(output.c_str());
        }
    }
}

}  // namespace
