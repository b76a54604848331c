// One chunk kind at a time: bext, fact, MD5, smpl and the timecode notes, at the edges the
// whole-output table does not reach.
#include <gtest/gtest.h>

#include <string>

#include "meta/BextFixup.h"
#include "meta/FactFixup.h"
#include "meta/Md5Fixup.h"
#include "meta/SmplFixup.h"
#include "meta/TimecodeNotes.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

struct LoudnessCase {
    uint16_t version;
    std::array<int16_t, 5> loudness;
    ReportLines report;
};

// Loudness exists from version 2 on, 0x7FFF marking a field not measured; any other value, 0
// (0 LU of range, 0 dB of peak) included, was measured. Version 1 has the same bytes reserved.
TEST(Bext, LoudnessIsReportedOnlyWhereVersionTwoMeasuredIt) {
    constexpr int16_t kUnused = 0x7FFF;
    const LoudnessCase cases[] = {
        {2, kLoudnessUnused, {}},
        {2, {kUnused, kUnused, kUnused, kUnused, -1800},
         {"bext MaxShortTermLoudness kept, no longer measured"}},
        {2, {-2300, 0, kUnused, kUnused, kUnused},
         {"bext LoudnessValue, LoudnessRange kept, no longer measured"}},
        {2, {0, 0, 0, 0, 0},
         {"bext LoudnessValue, LoudnessRange, MaxTruePeakLevel, MaxMomentaryLoudness, "
          "MaxShortTermLoudness kept, no longer measured"}},
        {1, {-2300, 0, 0, 0, 0}, {}},
    };
    for (const LoudnessCase& c : cases) {
        Chunk bext = MakeChunk("bext", BextBody(7, c.version, c.loudness));
        const std::vector<uint8_t> before = bext.body;
        ReportLines report;
        FixBext(bext, 0, report);
        EXPECT_EQ(report, c.report) << "version " << c.version;
        EXPECT_EQ(bext.body, before);
    }
}

TEST(Bext, TooShortForATimeReferenceIsKept) {
    Chunk bext = MakeChunk("bext", std::vector<uint8_t>(345, 1));
    ReportLines report;
    FixBext(bext, 600, report);
    EXPECT_EQ(bext.body, std::vector<uint8_t>(345, 1));
    EXPECT_EQ(report, ReportLines{"bext of 345 bytes holds no TimeReference: kept as it was"});
}

TEST(Fact, ShortBodyIsKeptAndAnUnchangedCountSaysNothing) {
    Chunk fact = MakeChunk("fact", {1, 2, 3});
    ReportLines report;
    FixFact(fact, 10, false, report);
    EXPECT_EQ(fact.body, (std::vector<uint8_t>{1, 2, 3}));
    fact = MakeChunk("fact", FactBody(10));
    FixFact(fact, 10, false, report);
    EXPECT_EQ(report, ReportLines{"fact of 3 bytes holds no sample count: kept as it was"});
}

// The digest of bytes given in pieces equals the known digest of the whole.
TEST(Md5, StreamInPiecesMatchesKnownDigests) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    Md5Stream stream;
    for (size_t at = 0; at < text.size(); at += 7)
        stream.Add(reinterpret_cast<const uint8_t*>(text.data()) + at,
                   std::min<size_t>(7, text.size() - at));
    EXPECT_EQ(HexDigest(stream.Finish().data()), "9e107d9d372bb6826bd81d3542a419d6");
    EXPECT_EQ(HexDigest(Md5Stream().Finish().data()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, DigestGoesIntoA16ByteBodyOnly) {
    Md5Digest digest{};
    digest.fill(0xAB);
    Chunk md5 = MakeChunk("MD5 ", std::vector<uint8_t>(16, 0));
    ReportLines report;
    PutDataDigest(md5, digest, report);
    EXPECT_EQ(md5.body, std::vector<uint8_t>(16, 0xAB));
    Chunk odd = MakeChunk("MD5 ", std::vector<uint8_t>(20, 0));
    PutDataDigest(odd, digest, report);
    EXPECT_EQ(odd.body, std::vector<uint8_t>(20, 0));
    EXPECT_EQ(report, (ReportLines{"MD5 00000000000000000000000000000000 → "
                                   "abababababababababababababababab",
                                   "MD5 of 20 bytes is no 16-byte digest: kept as it was"}));
}

// A loop is kept only when it lies wholly inside [begin, end): its last frame is end − 1 at most.
TEST(Smpl, LoopsAtTheWindowsEdges) {
    Chunk smpl = MakeChunk("smpl", SmplBody({{1, 99, 150}, {2, 100, 199}, {3, 150, 200},
                                             {4, 120, 110}}, SeededBytes(4, 7), 0x01020304));
    ReportLines report;
    FixSmpl(smpl, {100, 200, 0}, report);
    EXPECT_EQ(smpl.body, SmplBody({{2, 0, 99}}, SeededBytes(4, 7), 0x01020304));
    EXPECT_EQ(report, (ReportLines{"smpl: 1 of 4 loops kept",
                                   "smpl SMPTE offset kept, no longer matches the part"}));
}

TEST(Smpl, ShorterThanItsLoopsIsKept) {
    std::vector<uint8_t> body = SmplBody({{1, 0, 10}});
    body[28] = 3;  // three loops claimed, one there
    Chunk smpl = MakeChunk("smpl", body);
    ReportLines report;
    FixSmpl(smpl, {5, 50, 0}, report);
    EXPECT_EQ(smpl.body, body);
    EXPECT_EQ(report, ReportLines{"smpl of 60 bytes is shorter than its loops: kept as it was"});
}

struct TimecodeCase {
    const char* what;
    Chunk chunk;
    uint64_t startShift;
    ReportLines report;
};

TEST(Timecode, StaleTimecodesAreReported) {
    const std::string later = ", no longer matches the part (it starts 48000 frames later)";
    const TimecodeCase cases[] = {
        {"iXML timestamp", MakeChunk("iXML", IxmlBody((5ull << 32) + 7)), 48000,
         {"iXML timecode 21474836487 kept" + later}},
        {"iXML at the start", MakeChunk("iXML", IxmlBody(7)), 0, {}},
        {"iXML rate only", MakeChunk("iXML", TextBytes("<SPEED><TIMECODE_RATE>25/1</TIMECODE_RATE>")),
         48000, {"iXML timecode kept" + later}},
        {"iXML without", MakeChunk("iXML", TextBytes("<BWFXML><PROJECT>x</PROJECT></BWFXML>")),
         48000, {}},
        {"XMP attribute", MakeChunk("_PMX", XmpBody("10:00:00:00")), 48000,
         {"XMP startTimecode 10:00:00:00 kept" + later}},
        {"XMP element", MakeChunk("_PMX", XmpBody("01:02:03:04", true)), 48000,
         {"XMP startTimecode 01:02:03:04 kept" + later}},
        {"other chunk", MakeChunk("LIST", IxmlBody(7)), 48000, {}},
    };
    for (const TimecodeCase& c : cases) {
        ReportLines report;
        NoteStaleTimecode(c.chunk, c.startShift, report);
        EXPECT_EQ(report, c.report) << c.what;
    }
}

}  // namespace
