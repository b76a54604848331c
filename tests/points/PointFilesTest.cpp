// Cue sheets, label files, point lists and breakpoint lists: exact frames at several rates,
// labels, refusals, what "auto" takes a file for, and round trips through every written format.
#include <gtest/gtest.h>

#include "points/CueSheet.h"
#include "points/LabelFile.h"
#include "points/PointFormats.h"
#include "points/PointList.h"

namespace {

std::vector<uint64_t> Frames(const PointFileRead& read) {
    std::vector<uint64_t> frames;
    for (const CutPoint& point : read.points) frames.push_back(point.frame);
    return frames;
}

std::vector<std::string> Labels(const PointFileRead& read) {
    std::vector<std::string> labels;
    for (const CutPoint& point : read.points) labels.push_back(point.label);
    return labels;
}

constexpr const char* kAlbum =
    "REM GENRE Folk\r\n"
    "PERFORMER \"The Band\"\r\n"
    "TITLE \"Live\"\r\n"
    "FILE \"live.wav\" WAVE\r\n"
    "  TRACK 01 AUDIO\r\n"
    "    TITLE \"Intro\"\r\n"
    "    INDEX 01 00:00:00\r\n"
    "  TRACK 02 AUDIO\r\n"
    "    TITLE \"Song of the Sea\"\r\n"
    "    PERFORMER \"Ann\"\r\n"
    "    INDEX 00 00:03:00\r\n"
    "    INDEX 01 00:03:37\r\n"
    "  TRACK 03 AUDIO\r\n"
    "    PERFORMER Bob\r\n"
    "    INDEX 01 61:02:74\r\n";

// (MM × 60 + SS) × rate + round(FF × rate ÷ 75): 37/75 s is 21,756 frames at 44.1 kHz, 23,680
// at 48 kHz, 47,360 at 96 kHz; at 8 kHz 74/75 s is 7,893.33 frames.
TEST(CueSheets, TracksStartAtTheirIndexOneInExactFrames) {
    struct Case {
        uint32_t rate;
        std::vector<uint64_t> frames;
    };
    const Case cases[] = {
        {44100, {0, 154056, 3662 * 44100ull + 43512}},
        {48000, {0, 167680, 3662 * 48000ull + 47360}},
        {96000, {0, 335360, 3662 * 96000ull + 94720}},
        {8000, {0, 27947, 3662 * 8000ull + 7893}},
    };
    for (const Case& c : cases) {
        const PointFileRead read = ReadCueSheet(kAlbum, c.rate);
        ASSERT_TRUE(read.Ok()) << c.rate << ": line " << read.line << " " << read.text;
        EXPECT_EQ(Frames(read), c.frames) << c.rate;
    }
    const PointFileRead read = ReadCueSheet(kAlbum, 48000);
    EXPECT_EQ(Labels(read), (std::vector<std::string>{"Intro", "Ann - Song of the Sea", "Bob"}));
    EXPECT_EQ(read.points[1].spelled, "00:03:37");
    EXPECT_EQ(read.points[1].line, 12u);
}

TEST(CueSheets, RefuseWhatTheyCannotMean) {
    struct Case {
        const char* sheet;
        PointFileFault fault;
        size_t line;
        const char* text;
    };
    const Case cases[] = {
        {"FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\nFILE \"b.wav\" WAVE\n"
         "TRACK 02 AUDIO\nINDEX 01 00:00:00\n",
         PointFileFault::SeveralFiles, 0, "a.wav, b.wav"},
        {"TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 00 00:05:00\n",
         PointFileFault::NoIndex, 3, "02"},
        {"TRACK 01 AUDIO\nINDEX 01 00:09:00\nTRACK 02 AUDIO\nINDEX 01 00:09:00\n",
         PointFileFault::OutOfOrder, 4, "00:09:00"},
        {"TRACK 01 AUDIO\nINDEX 01 00:60:00\n", PointFileFault::BadTime, 2, "00:60:00"},
        {"TRACK 01 AUDIO\nINDEX 01 00:00:75\n", PointFileFault::BadTime, 2, "00:00:75"},
        {"TRACK 01 AUDIO\nINDEX 01 3:00\n", PointFileFault::BadTime, 2, "3:00"},
        {"TRACK 01 AUDIO\nINDEX 01 99999999999999999999:00:00\n", PointFileFault::BadTime, 2,
         "99999999999999999999:00:00"},
        {"TRACK 01 AUDIO\nINDX 01 00:00:00\n", PointFileFault::BadLine, 2, "INDX 01 00:00:00"},
        {"INDEX 01 00:00:00\n", PointFileFault::BadLine, 1, "INDEX 01 00:00:00"},
    };
    for (const Case& c : cases) {
        const PointFileRead read = ReadCueSheet(c.sheet, 44100);
        EXPECT_EQ(read.fault, c.fault) << c.sheet;
        EXPECT_EQ(read.line, c.line) << c.sheet;
        EXPECT_EQ(read.text, c.text) << c.sheet;
    }
    // One file named twice is one file.
    EXPECT_TRUE(ReadCueSheet("FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                             "FILE \"a.wav\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n",
                             44100)
                    .Ok());
}

// Times in decimal seconds to the nearest frame: 3.493333 s is frame 167,680 at 48 kHz (the
// frame before, 167,679, is what "at or before" would give).
TEST(LabelFiles, PointLabelsAndRegionsGiveTheirPoints) {
    const char* labels =
        "0.000000\t0.000000\tIntro\n"
        "3.493333\t3.493333\tVerse\n"
        "\\\t6928.456055\t6928.456055\n"
        "5.000000\t7.250000\tSolo\n"
        "7.250000\t8.000000\n"
        "9\t9\t\ttabbed text\n";
    const PointFileRead read = ReadLabelFile(labels, 48000);
    ASSERT_TRUE(read.Ok()) << read.line << " " << read.text;
    EXPECT_EQ(Frames(read), (std::vector<uint64_t>{0, 167680, 240000, 348000, 348000, 384000,
                                                   432000}));
    EXPECT_EQ(Labels(read), (std::vector<std::string>{"Intro", "Verse", "Solo", "", "", "",
                                                      "\ttabbed text"}));
    EXPECT_EQ(MergePoints({read.points})[3].label, "");  // the part after the solo: unlabelled

    struct Refused {
        const char* file;
        PointFileFault fault;
        size_t line;
    };
    const Refused refused[] = {
        {"1.0\t3.0\tA\n2.0\t4.0\tB\n", PointFileFault::Overlap, 2},
        {"2.0\t4.0\tB\n1.0\t3.0\tA\n", PointFileFault::Overlap, 2},
        {"3.0\t2.0\tbackwards\n", PointFileFault::BadTime, 1},
        {"1.0\t1.0\tA\n1,5\t1,5\tcomma\n", PointFileFault::BadLine, 2},
        {"-1.0\t1.0\tnegative\n", PointFileFault::BadLine, 1},
    };
    for (const Refused& r : refused) {
        const PointFileRead bad = ReadLabelFile(r.file, 48000);
        EXPECT_EQ(bad.fault, r.fault) << r.file;
        EXPECT_EQ(bad.line, r.line) << r.file;
    }
    // Regions that touch do not overlap.
    EXPECT_TRUE(ReadLabelFile("1.0\t3.0\tA\n3.0\t4.0\tB\n", 48000).Ok());
}

TEST(PointLists, TimesGoToTheNearestFrameAndCommentsAreSkipped) {
    const char* list =
        "# a comment\n"
        "\n"
        "  3.493333 Verse one\n"
        "1:00\tChorus\n"
        "441000f # not a label\n"
        "1:02:03.25\n";
    const PointFileRead read = ReadPointList(list, 48000);
    ASSERT_TRUE(read.Ok()) << read.line << " " << read.text;
    EXPECT_EQ(Frames(read), (std::vector<uint64_t>{167680, 2880000, 441000, 178716000}));
    EXPECT_EQ(Labels(read), (std::vector<std::string>{"Verse one", "Chorus", "", ""}));
    EXPECT_EQ(read.points[0].line, 3u);
    const PointFileRead bad = ReadPointList("1:00\n1:60 bad\n", 48000);
    EXPECT_EQ(bad.fault, PointFileFault::BadLine);
    EXPECT_EQ(bad.line, 2u);
}

// cuebreakpoints prints 0:03.37 for 3 s and 37/75: 167,680 frames at 48 kHz, not 3.37 s.
TEST(Breakpoints, AreSeventyFifthsAndAreReadAsSuchOnlyWhenAsked) {
    const char* breakpoints = "0:03.37\n12:00.00\n";
    const PointFileRead read = ReadBreakpoints(breakpoints, 48000);
    ASSERT_TRUE(read.Ok());
    EXPECT_EQ(Frames(read), (std::vector<uint64_t>{167680, 34560000}));
    EXPECT_TRUE(LooksLikeBreakpoints(breakpoints));
    EXPECT_FALSE(LooksLikeBreakpoints("0:03.37\n0:04.5\n"));
    EXPECT_EQ(ResolvePointFormat(PointFormat::Auto, "t.txt", breakpoints), PointFormat::Text);
    EXPECT_EQ(ReadBreakpoints("0:03.75\n", 48000).fault, PointFileFault::BadLine);
}

TEST(PointFormats, AutoTakesCueSheetsLabelFilesAndLists) {
    struct Case {
        const char* name;
        const char* text;
        PointFormat format;
    };
    const Case cases[] = {
        {"album.cue", "", PointFormat::Cue},
        {"ALBUM.CUE", "1:00\n", PointFormat::Cue},
        {"album.txt", "\n\nrem made by hand\nFILE \"a.wav\" WAVE\n", PointFormat::Cue},
        {"-", "TRACK 01 AUDIO\n", PointFormat::Cue},
        {"labels.txt", "1.000000\t1.000000\tA\n\\\t1.0\t2.0\n2.5\t3.5\tB\n", PointFormat::Labels},
        {"labels.txt", "1.000000\t1.000000\tA\n2:00\n", PointFormat::Text},
        {"points.txt", "1:00 Intro\n2:00\n", PointFormat::Text},
        {"empty.txt", "", PointFormat::Text},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePointFormat(PointFormat::Auto, c.name, c.text), c.format)
            << c.name << ": " << c.text;
    EXPECT_EQ(ResolvePointFormat(PointFormat::CdText, "a.cue", kAlbum), PointFormat::CdText);
    EXPECT_EQ(PointFormatNamed("labels"), PointFormat::Labels);
    EXPECT_FALSE(PointFormatNamed("csv"));
}

// Whatever is written reads back as the same frames and labels. Lists and label files hold any
// frame (labels with six decimals: nearest frame is the point at every rate the program opens);
// formats in 75ths hold points on whole 75ths and round the others, saying so.
TEST(PointFormats, RoundTripsGiveTheSameFrames) {
    const std::vector<CutPoint> onSeventyFifths = {
        {0, "Intro", "", 0}, {167680, "Verse", "", 0}, {34560000, "", "", 0}};
    const std::vector<CutPoint> anyFrames = {
        {0, "Intro", "", 0}, {1, "", "", 0}, {167679, "Verse\tone", "", 0}, {767999, "#7", "", 0}};
    for (uint32_t rate : {48000u, 768000u, 44100u, 7999u}) {
        for (PointFormat format : {PointFormat::Text, PointFormat::Labels}) {
            std::vector<RoundedPoint> rounded;
            const std::string text = WritePoints(format, anyFrames, rate, "t.wav", &rounded);
            const PointFileRead read = ReadPoints(ResolvePointFormat(PointFormat::Auto, "t.txt", text),
                                                  text, rate);
            ASSERT_TRUE(read.Ok()) << text;
            EXPECT_EQ(MergePoints({read.points}).size(), anyFrames.size()) << text;
            for (size_t i = 0; i < anyFrames.size(); ++i)
                EXPECT_EQ(read.points[i].frame, anyFrames[i].frame) << rate << "\n" << text;
            EXPECT_EQ(read.points[2].label, "Verse one") << text;
            EXPECT_TRUE(rounded.empty());
        }
    }
    for (PointFormat format : {PointFormat::Cue, PointFormat::CdText}) {
        std::vector<RoundedPoint> rounded;
        const std::string text = WritePoints(format, onSeventyFifths, 48000, "t.wav", &rounded);
        const std::vector<CutPoint> read = MergePoints({ReadPoints(format, text, 48000).points});
        const size_t skip = format == PointFormat::CdText ? 1 : 0;  // no frame 0 there
        ASSERT_EQ(read.size(), onSeventyFifths.size() - skip) << text;
        for (size_t i = 0; i < read.size(); ++i)
            EXPECT_EQ(read[i].frame, onSeventyFifths[i + skip].frame) << text;
        if (format == PointFormat::Cue) {
            EXPECT_EQ(read[1].label, "Verse");
        }
        EXPECT_TRUE(rounded.empty());
    }
}

TEST(PointFormats, SeventyFifthsRoundTheOtherPointsAndSaySo) {
    // 167,679 is 0.0234 of a 75th before 00:03:37; 100 rounds to 00:00:00, track 1's start;
    // 200 and 250 round to the same 75th.
    const std::vector<CutPoint> points = {
        {100, "", "", 0}, {167679, "", "", 0}, {200000, "A", "", 0}, {200250, "B", "", 0}};
    std::vector<RoundedPoint> rounded;
    const std::string sheet = WriteCueSheet(points, 48000, "t \"x\".wav", &rounded);
    ASSERT_EQ(rounded.size(), 4u);
    EXPECT_TRUE(rounded[0].leftOut);
    EXPECT_EQ(rounded[1].writtenAs, "00:03:37");
    EXPECT_FALSE(rounded[1].leftOut);
    EXPECT_FALSE(rounded[2].leftOut);
    EXPECT_TRUE(rounded[3].leftOut);
    const PointFileRead read = ReadCueSheet(sheet, 48000);
    ASSERT_TRUE(read.Ok()) << sheet;
    EXPECT_EQ(Frames(read), (std::vector<uint64_t>{0, 167680, 200320}));  // 313/75 s
    EXPECT_NE(sheet.find("FILE \"t 'x'.wav\" WAVE\n"), std::string::npos) << sheet;
}

}  // namespace
