// Cue points and their adtl entries at the edges: which position field moves, ids a join must
// change, frames past 32 bits, damaged chunks, entries that name no point.
#include "cli/FixupText.h"
#include "meta/MarkerFixup.h"

#include <gtest/gtest.h>

#include "meta/AdtlFixup.h"
#include "tests/support/MetaChunks.h"

namespace {

// The report as the command line words it.
using Lines = std::vector<std::string>;

struct PositionCase {
    const char* what;
    CueRecord in;
    CueRecord out;  // after a split at frame 100
};

// dwPosition moves only where it counted frames of the data chunk; dwSampleOffset always does.
const PositionCase kPositions[] = {
    {"data frame", PointAt(1, 150), PointAt(1, 50)},
    {"position 0 (no play list)", {1, 0, "data", 0, 0, 150}, {1, 0, "data", 0, 0, 50}},
    {"play-list position", {1, 7000, "data", 0, 0, 150}, {1, 7000, "data", 0, 0, 50}},
    {"silence chunk", {1, 150, "slnt", 0, 0, 150}, {1, 150, "slnt", 0, 0, 50}},
    {"block start", {1, 150, "data", 0, 16, 150}, {1, 150, "data", 0, 16, 50}},
};

TEST(CuePoints, PositionMovesOnlyWhenItCountsDataFrames) {
    for (const PositionCase& c : kPositions) {
        std::vector<Chunk> chunks = {MakeChunk("cue ", CueBody({c.in}))};
        FixupReport report;
        FixMarkers(chunks, {100, 200, 0}, nullptr, report);
        EXPECT_EQ(CueRecordsOf(chunks[0].body), std::vector<CueRecord>{c.out}) << c.what;
    }
}

// The window's edges: the first frame is in, the end frame is out; an output frame past 32
// bits cannot be stored and the point goes.
TEST(CuePoints, KeptExactlyInsideTheWindowAndWithin32Bits) {
    std::vector<Chunk> chunks = {
        MakeChunk("cue ", CueBody({PointAt(1, 99), PointAt(2, 100), PointAt(3, 199),
                                   PointAt(4, 200)}))};
    FixupReport report;
    FixMarkers(chunks, {100, 200, 0}, nullptr, report);
    EXPECT_EQ(CueRecordsOf(chunks[0].body),
              (std::vector<CueRecord>{PointAt(2, 0), PointAt(3, 99)}));

    const std::vector<Chunk> second = {MakeChunk("cue ", CueBody({PointAt(1, 5), PointAt(2, 20)}))};
    std::vector<Chunk> joined = {MakeChunk("data", {})};
    const SecondMarkers markers{second, {0, 30, 0xFFFFFFF0u}, "the second file"};
    report.clear();
    FixMarkers(joined, {0, 0xFFFFFFF0u, 0}, &markers, report);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(CueRecordsOf(joined[1].body), std::vector<CueRecord>{PointAt(1, 0xFFFFFFF5u)});
    EXPECT_EQ(FixupLines(report), Lines{"cue: 1 of 2 points kept, 1 from the second file"});
}

// The second file's points keep their ids while free; taken ones get the lowest free id, and
// their labels follow them.
TEST(CuePoints, JoinGivesTheSecondFilesPointsFreeIds) {
    std::vector<Chunk> chunks = {
        MakeChunk("data", {}), MakeChunk("cue ", CueBody({PointAt(1, 0), PointAt(3, 5)})),
        MakeChunk("LIST", AdtlBody({Labl(1, "one"), Labl(3, "three")}))};
    const std::vector<Chunk> second = {
        MakeChunk("cue ", CueBody({PointAt(3, 1), PointAt(2, 2), PointAt(4, 3), PointAt(1, 4)})),
        MakeChunk("LIST", AdtlBody({Labl(3, "b3"), Labl(2, "b2"), Labl(4, "b4"), Labl(1, "b1"),
                                    Labl(9, "nobody's")}))};
    const SecondMarkers markers{second, {0, 10, 10}, "the second file"};
    FixupReport report;
    FixMarkers(chunks, {0, 10, 0}, &markers, report);

    // 2 and 4 are free and stay; 3 and 1 are taken and get 5 and 6.
    EXPECT_EQ(CueRecordsOf(chunks[1].body),
              (std::vector<CueRecord>{PointAt(1, 0), PointAt(3, 5), PointAt(5, 11), PointAt(2, 12),
                                      PointAt(4, 13), PointAt(6, 14)}));
    EXPECT_EQ(chunks[2].body, AdtlBody({Labl(1, "one"), Labl(3, "three"), Labl(5, "b3"),
                                        Labl(2, "b2"), Labl(4, "b4"), Labl(6, "b1")}))
        << "the second file's label of no point is not carried";
}

// A damaged cue cannot say which labels lose their point: both stay as they were.
TEST(CuePoints, ShortCueIsKeptWithItsAdtl) {
    std::vector<uint8_t> shortCue = CueBody({PointAt(1, 10), PointAt(2, 20)});
    shortCue[0] = 5;  // five points claimed, two there
    const std::vector<Chunk> source = {MakeChunk("cue ", shortCue),
                                       MakeChunk("LIST", AdtlBody({Labl(1, "a"), Labl(2, "b")}))};
    std::vector<Chunk> chunks = source;
    FixupReport report;
    FixMarkers(chunks, {15, 100, 0}, nullptr, report);
    ASSERT_EQ(chunks.size(), 2u);
    EXPECT_EQ(chunks[0].body, source[0].body);
    EXPECT_EQ(chunks[1].body, source[1].body);
    EXPECT_EQ(FixupLines(report),
              Lines{"cue of 52 bytes is shorter than its count: kept as it was, with its adtl"});
}

// Entries that name no point, sub-chunks of other kinds, odd text lengths with their pad
// bytes, and a damaged list.
TEST(AdtlEntries, UnknownEntriesStayAndDamageKeepsTheList) {
    const std::vector<uint8_t> other = {'f', 'i', 'l', 'e', 5, 0, 0, 0, 1, 0, 0, 0, 9, 0xEE};
    const std::vector<Chunk> source = {
        MakeChunk("cue ", CueBody({PointAt(1, 10), PointAt(2, 150)})),
        MakeChunk("LIST", AdtlBody({Labl(1, "odd"), Labl(8, "no point"), other, Labl(2, "ab")}))};
    std::vector<Chunk> chunks = source;
    FixupReport report;
    FixMarkers(chunks, {100, 200, 0}, nullptr, report);
    EXPECT_EQ(chunks[1].body, AdtlBody({Labl(8, "no point"), other, Labl(2, "ab")}));

    std::vector<uint8_t> damaged = AdtlBody({Labl(1, "a"), Labl(2, "b")});
    damaged[8] = 200;  // the first label claims more than the list holds
    chunks = {source[0], MakeChunk("LIST", damaged)};
    report.clear();
    FixMarkers(chunks, {100, 200, 0}, nullptr, report);
    EXPECT_EQ(chunks[1].body, damaged);
    EXPECT_EQ(FixupLines(report), (Lines{"cue: 1 of 2 points kept",
                                   "adtl of 32 bytes is damaged: kept as it was"}));
}

// Nothing that needs changing changes a byte: a part from frame 0 that keeps every point, with
// a region that ends exactly at the part's end.
TEST(AdtlEntries, UntouchedMarkersStayByteForByte) {
    std::vector<uint8_t> list = AdtlBody({Ltxt(1, 90, "x"), Labl(1, "ab")});  // ends at the end
    list.pop_back();  // the last sub-chunk's pad byte is missing, as some writers leave it
    const std::vector<Chunk> source = {MakeChunk("cue ", CueBody({PointAt(1, 10)})),
                                       MakeChunk("LIST", list)};
    std::vector<Chunk> chunks = source;
    FixupReport report;
    FixMarkers(chunks, {0, 100, 0}, nullptr, report);
    EXPECT_EQ(chunks[0].body, source[0].body);
    EXPECT_EQ(chunks[1].body, source[1].body);
    EXPECT_TRUE(report.empty());
}

}  // namespace
