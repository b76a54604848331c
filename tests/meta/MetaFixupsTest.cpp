// The fix-ups of whole outputs: a broadcast wave with every kind of metadata, divided at a
// frame and joined to a second file, checked field by field and byte by byte.
#include "cli/FixupText.h"
#include "meta/MetaFixups.h"

#include <gtest/gtest.h>

#include <functional>

#include "meta/Md5Fixup.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

// The report as the command line words it.
using Lines = std::vector<std::string>;

constexpr uint64_t kTimeReference = (1ull << 32) - 100;  // the second part crosses 2^32
constexpr uint32_t kFrames = 1000, kCut = 600, kSecondFrames = 500;
const std::vector<uint8_t> kSamplerData{1, 2, 3, 4, 5};

// Three of the five loudness fields measured.
constexpr std::array<int16_t, 5> kMeasured{-2300, 500, -100, 0x7FFF, 0x7FFF};

std::vector<uint8_t> InfoList() {
    return TextBytes(std::string("INFOINAM\x08\0\0\0Hallway\0", 20));
}

// Fields: fmt, bext, fact, MD5, iXML, INFO, data | cue, adtl, smpl, JUNK (odd size).
std::vector<Chunk> BroadcastSource() {
    return {MakeChunk("fmt ", SeededBytes(1, 16)),
            MakeChunk("bext", BextBody(kTimeReference, 2, kMeasured)),
            MakeChunk("fact", FactBody(kFrames)),
            MakeChunk("MD5 ", SeededBytes(2, 16)),
            MakeChunk("iXML", IxmlBody(kTimeReference)),
            MakeChunk("LIST", InfoList()),
            MakeChunk("data", {}),
            MakeChunk("cue ", CueBody({PointAt(1, 100), PointAt(2, kCut), PointAt(3, 900)})),
            MakeChunk("LIST", AdtlBody({Labl(1, "intro"), Ltxt(1, 700, "room tone"),
                                        Labl(2, "door"), Labl(3, "steps"),
                                        Note(3, "left mic")})),
            MakeChunk("smpl", SmplBody({{1, 200, 399}, {2, 500, 699}, {3, 700, 999}},
                                       kSamplerData)),
            MakeChunk("JUNK", SeededBytes(3, 9))};
}

std::vector<Chunk> SecondSource() {
    return {MakeChunk("fmt ", SeededBytes(1, 16)),
            MakeChunk("bext", BextBody(5)),
            MakeChunk("data", {}),
            MakeChunk("cue ", CueBody({PointAt(1, 50), PointAt(7, 499)})),
            MakeChunk("LIST", AdtlBody({Labl(1, "second take"), Ltxt(7, 100, "tail")})),
            MakeChunk("smpl", SmplBody({{1, 10, 20}}))};
}

struct OutputCase {
    const char* name;
    std::function<FixedChunks()> fix;
    uint64_t timeReference;
    uint32_t factSamples;
    std::vector<CueRecord> points;
    std::vector<std::vector<uint8_t>> entries;
    std::vector<Loop> loops;
    Lines report;
};

const std::string kLoudness = "bext LoudnessValue, LoudnessRange, MaxTruePeakLevel kept, "
                              "no longer measured";

const OutputCase kOutputs[] = {
    {"FirstPart", [] { return FixSplitPart(BroadcastSource(), {0, kCut}); }, kTimeReference,
     kCut, {PointAt(1, 100)}, {Labl(1, "intro"), Ltxt(1, 500, "room tone")}, {{1, 200, 399}},
     {kLoudness, "fact samples 1000 → 600", "smpl: 1 of 3 loops kept", "cue: 1 of 3 points kept",
      "ltxt of cue point 1: 700 → 500 frames", "adtl: 2 of 5 entries kept"}},
    {"SecondPart", [] { return FixSplitPart(BroadcastSource(), {kCut, kFrames}); },
     kTimeReference + kCut, kFrames - kCut, {PointAt(2, 0), PointAt(3, 300)},
     {Labl(2, "door"), Labl(3, "steps"), Note(3, "left mic")}, {{3, 100, 399}},
     {"bext TimeReference 4294967196 → 4294967796", kLoudness, "fact samples 1000 → 400",
      "iXML timestamp 4294967196 → 4294967796",
      "smpl: 1 of 3 loops kept", "cue: 2 of 3 points kept", "adtl: 3 of 5 entries kept"}},
    {"Join",
     [] { return FixJoin(BroadcastSource(), SecondSource(), {kFrames, kSecondFrames}); },
     kTimeReference, kFrames + kSecondFrames,
     {PointAt(1, 100), PointAt(2, kCut), PointAt(3, 900), PointAt(4, 1050), PointAt(7, 1499)},
     {Labl(1, "intro"), Ltxt(1, 700, "room tone"), Labl(2, "door"), Labl(3, "steps"),
      Note(3, "left mic"), Labl(4, "second take"), Ltxt(7, 1, "tail")},
     {{1, 200, 399}, {2, 500, 699}, {3, 700, 999}},
     {kLoudness, "fact samples 1000 → 1500", "cue point 1 of the second file → 4",
      "ltxt of cue point 7: 100 → 1 frames", "cue: 5 of 5 points kept, 2 from the second file"}},
};

void PrintTo(const OutputCase& c, std::ostream* os) { *os << c.name; }

class Outputs : public testing::TestWithParam<OutputCase> {};

TEST_P(Outputs, FixFieldsAndKeepEveryOtherByte) {
    const OutputCase& c = GetParam();
    const std::vector<Chunk> source = BroadcastSource();
    const FixedChunks fixed = c.fix();
    ASSERT_EQ(fixed.chunks.size(), source.size()) << "no chunk added or left out";
    EXPECT_EQ(FixupLines(fixed.report), c.report);
    EXPECT_EQ(fixed.md5Chunks, std::vector<size_t>{3});

    for (size_t i = 0; i < source.size(); ++i) {
        const Chunk& in = source[i];
        const Chunk& out = fixed.chunks[i];
        const std::string id(in.id, 4);
        ASSERT_EQ(std::string(out.id, 4), id) << "chunk " << i;
        if (id == "bext") {
            std::vector<uint8_t> expected = BextBody(c.timeReference, 2, kMeasured);
            EXPECT_EQ(out.body, expected) << "TimeReference or another byte of bext";
        } else if (id == "fact") {
            EXPECT_EQ(out.body, FactBody(c.factSamples));
        } else if (id == "cue ") {
            EXPECT_EQ(CueRecordsOf(out.body), c.points);
            EXPECT_EQ(out.body, CueBody(c.points));
        } else if (i == 8) {
            EXPECT_EQ(AdtlEntriesOf(out.body), AdtlEntriesOf(AdtlBody(c.entries)));
            EXPECT_EQ(out.body, AdtlBody(c.entries));
        } else if (id == "smpl") {
            EXPECT_EQ(LoopsOf(out.body), c.loops);
            EXPECT_EQ(out.body, SmplBody(c.loops, kSamplerData));
        } else if (id == "iXML") {
            EXPECT_EQ(out.body, IxmlBody(c.timeReference)) << "the timestamp, and nothing else";
        } else {
            EXPECT_EQ(out.body, in.body) << id << " is kept byte for byte";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BroadcastWave, Outputs, testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

// A part that keeps nothing of the markers leaves the emptied cue and adtl out, and says so;
// the rest keeps its order.
TEST(MetaFixups, EmptiedCueAndAdtlAreLeftOut) {
    const std::vector<Chunk> source = {
        MakeChunk("data", {}), MakeChunk("cue ", CueBody({PointAt(1, 10), PointAt(2, 20)})),
        MakeChunk("LIST", AdtlBody({Labl(1, "a"), Labl(2, "b")})),
        MakeChunk("JUNK", {1, 2})};
    const FixedChunks fixed = FixSplitPart(source, {100, 200});
    ASSERT_EQ(fixed.chunks.size(), 2u);
    EXPECT_TRUE(HasId(fixed.chunks[0], "data"));
    EXPECT_TRUE(HasId(fixed.chunks[1], "JUNK"));
    EXPECT_EQ(FixupLines(fixed.report), (Lines{"cue: 0 of 2 points kept, chunk left out",
                                         "adtl: 0 of 2 entries kept, list left out"}));
}

// The first file of a join has no markers: the second's come after every chunk, cue first.
TEST(MetaFixups, JoinAddsTheSecondFilesMarkersAtTheEnd) {
    const std::vector<Chunk> first = {MakeChunk("data", {}), MakeChunk("JUNK", {7, 7})};
    const FixedChunks fixed = FixJoin(first, SecondSource(), {kFrames, kSecondFrames});
    ASSERT_EQ(fixed.chunks.size(), 4u);
    EXPECT_TRUE(HasId(fixed.chunks[1], "JUNK"));
    EXPECT_EQ(fixed.chunks[2].body, CueBody({PointAt(1, 1050), PointAt(7, 1499)}));
    EXPECT_EQ(fixed.chunks[3].body, AdtlBody({Labl(1, "second take"), Ltxt(7, 1, "tail")}));
}

// In RF64 the fact field says "see ds64"; the count itself is the writer's to put in ds64.
TEST(MetaFixups, Rf64FactSaysSeeDs64) {
    const FixedChunks fixed = FixSplitPart({MakeChunk("fact", FactBody(kFrames))}, {0, 10, true});
    EXPECT_EQ(fixed.chunks[0].body, FactBody(0xFFFFFFFF));
}

}  // namespace
