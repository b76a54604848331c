// One chunk kind at a time: bext, fact, MD5, smpl, the iXML timestamp and the timecode notes,
// at the edges the whole-output table does not reach.
#include <gtest/gtest.h>

#include <string>

#include "cli/FixupText.h"
#include "meta/BextFixup.h"
#include "meta/FactFixup.h"
#include "meta/IxmlFixup.h"
#include "meta/Md5Fixup.h"
#include "meta/SmplFixup.h"
#include "meta/TimecodeNotes.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

// The report as the command line words it.
using Lines = std::vector<std::string>;

struct LoudnessCase {
    uint16_t version;
    std::array<int16_t, 5> loudness;
    Lines report;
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
        FixupReport report;
        FixBext(bext, 0, report);
        EXPECT_EQ(FixupLines(report), c.report) << "version " << c.version;
        EXPECT_EQ(bext.body, before);
    }
}

TEST(Bext, TooShortForATimeReferenceIsKept) {
    Chunk bext = MakeChunk("bext", std::vector<uint8_t>(345, 1));
    FixupReport report;
    FixBext(bext, 600, report);
    EXPECT_EQ(bext.body, std::vector<uint8_t>(345, 1));
    EXPECT_EQ(FixupLines(report), Lines{"bext of 345 bytes holds no TimeReference: kept as it was"});
}

TEST(Fact, ShortBodyIsKeptAndAnUnchangedCountSaysNothing) {
    Chunk fact = MakeChunk("fact", {1, 2, 3});
    FixupReport report;
    FixFact(fact, 10, false, report);
    EXPECT_EQ(fact.body, (std::vector<uint8_t>{1, 2, 3}));
    fact = MakeChunk("fact", FactBody(10));
    FixFact(fact, 10, false, report);
    EXPECT_EQ(FixupLines(report), Lines{"fact of 3 bytes holds no sample count: kept as it was"});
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
    FixupReport report;
    PutDataDigest(md5, digest, report);
    EXPECT_EQ(md5.body, std::vector<uint8_t>(16, 0xAB));
    Chunk odd = MakeChunk("MD5 ", std::vector<uint8_t>(20, 0));
    PutDataDigest(odd, digest, report);
    EXPECT_EQ(odd.body, std::vector<uint8_t>(20, 0));
    EXPECT_EQ(FixupLines(report), (Lines{"MD5 00000000000000000000000000000000 → "
                                   "abababababababababababababababab",
                                   "MD5 of 20 bytes is no 16-byte digest: kept as it was"}));
}

// A loop is kept only when it lies wholly inside [begin, end): its last frame is end − 1 at most.
TEST(Smpl, LoopsAtTheWindowsEdges) {
    Chunk smpl = MakeChunk("smpl", SmplBody({{1, 99, 150}, {2, 100, 199}, {3, 150, 200},
                                             {4, 120, 110}}, SeededBytes(4, 7), 0x01020304));
    FixupReport report;
    FixSmpl(smpl, {100, 200, 0}, report);
    EXPECT_EQ(smpl.body, SmplBody({{2, 0, 99}}, SeededBytes(4, 7), 0x01020304));
    EXPECT_EQ(FixupLines(report), (Lines{"smpl: 1 of 4 loops kept",
                                   "smpl SMPTE offset kept, no longer matches the part"}));
}

TEST(Smpl, ShorterThanItsLoopsIsKept) {
    std::vector<uint8_t> body = SmplBody({{1, 0, 10}});
    body[28] = 3;  // three loops claimed, one there
    Chunk smpl = MakeChunk("smpl", body);
    FixupReport report;
    FixSmpl(smpl, {5, 50, 0}, report);
    EXPECT_EQ(smpl.body, body);
    EXPECT_EQ(FixupLines(report), Lines{"smpl of 60 bytes is shorter than its loops: kept as it was"});
}

// An iXML document holding `speed` in its SPEED element.
std::vector<uint8_t> IxmlSpeed(const std::string& speed) {
    return TextBytes("<BWFXML><PROJECT>x</PROJECT><SPEED>" + speed + "</SPEED></BWFXML>");
}

std::string Element(const std::string& name, const std::string& text) {
    return "<" + name + ">" + text + "</" + name + ">";
}

std::string Timestamp(const std::string& high, const std::string& low) {
    return Element("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI", high) +
           Element("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO", low);
}

struct IxmlCase {
    const char* what;
    std::vector<uint8_t> body;
    uint64_t startShift;
    uint32_t rate;
    bool moved;
    std::vector<uint8_t> after;  // the body the chunk must hold
    Lines report;
};

// The timestamp moves with the part's first frame as text of the same form; nothing else of
// the document changes.
TEST(Ixml, TheTimestampMovesAsTextOfTheSameForm) {
    const uint64_t high5 = (5ull << 32) + 7;
    const std::string pulledUp = Element("TIMESTAMP_SAMPLE_RATE", "48048");
    const std::string sameRate = Element("TIMESTAMP_SAMPLE_RATE", "48000");
    const auto lowFirst = [](const char* low, const char* high) {
        return IxmlSpeed(Element("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO", low) +
                         Element("TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI", high));
    };
    const IxmlCase cases[] = {
        {"a timestamp", IxmlBody(high5), 48000, 48000, true, IxmlBody(high5 + 48000),
         {"iXML timestamp 21474836487 → 21474884487"}},
        {"across 2^32", IxmlBody((1ull << 32) - 10), 20, 48000, true, IxmlBody((1ull << 32) + 10),
         {"iXML timestamp 4294967286 → 4294967306"}},
        {"blanks and zeros kept", IxmlSpeed(Timestamp(" 0\n", "0000001000")), 5, 48000, true,
         IxmlSpeed(Timestamp(" 0\n", "0000001005")), {"iXML timestamp 1000 → 1005"}},
        {"counted at its own rate", IxmlSpeed(pulledUp + Timestamp("0", "1000")), 48000, 48000,
         true, IxmlSpeed(pulledUp + Timestamp("0", "49048")), {"iXML timestamp 1000 → 49048"}},
        {"the file's rate", IxmlSpeed(sameRate + Timestamp("0", "1")), 10, 48000, true,
         IxmlSpeed(sameRate + Timestamp("0", "11")), {"iXML timestamp 1 → 11"}},
        {"low before high", lowFirst("1", "2"), 4294967295, 48000, true, lowFirst("0", "3"),
         {"iXML timestamp 8589934593 → 12884901888"}},
        {"the first part", IxmlBody(high5), 0, 48000, true, IxmlBody(high5), {}},
        {"a number that does not read", IxmlSpeed(Timestamp("0", "12a")), 5, 48000, false,
         IxmlSpeed(Timestamp("0", "12a")), {}},
        {"past 32 bits", IxmlSpeed(Timestamp("0", "4294967296")), 5, 48000, false,
         IxmlSpeed(Timestamp("0", "4294967296")), {}},
        {"no timestamp", IxmlSpeed(Element("TIMECODE_RATE", "25/1")), 5, 48000, false,
         IxmlSpeed(Element("TIMECODE_RATE", "25/1")), {}},
    };
    for (const IxmlCase& c : cases) {
        SCOPED_TRACE(c.what);
        Chunk ixml = MakeChunk("iXML", c.body);
        FixupReport report;
        EXPECT_EQ(FixIxml(ixml, c.startShift, c.rate, report), c.moved);
        EXPECT_EQ(std::string(ixml.body.begin(), ixml.body.end()),
                  std::string(c.after.begin(), c.after.end()));
        EXPECT_EQ(FixupLines(report), c.report);
    }
}

struct TimecodeCase {
    const char* what;
    Chunk chunk;
    uint64_t startShift;
    Lines report;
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
        FixupReport report;
        NoteStaleTimecode(c.chunk, c.startShift, report);
        EXPECT_EQ(FixupLines(report), c.report) << c.what;
    }
}

}  // namespace
