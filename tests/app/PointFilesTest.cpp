// The window's points through point files: each format the export writes reads back as the same
// points, refusals say why, and a point file is read only when it is a small regular file.
#include "app/PointFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint32_t kRate = 48000;
constexpr uint64_t kFrames = 600 * uint64_t(kRate);

CutList ListOf(std::vector<CutPoint> points) {
    CutList list;
    Apply(list, Adding(list, std::move(points)));
    return list;
}

std::vector<std::pair<uint64_t, std::string>> Rows(const std::vector<CutPoint>& points) {
    std::vector<std::pair<uint64_t, std::string>> rows;
    for (const CutPoint& point : points) rows.emplace_back(point.frame, point.label);
    return rows;
}

// Labels and lists hold any frame; a cue sheet holds whole 75ths of a second and says which
// points it had to round.
TEST(PointFiles, EachFormatReadsBackAsThePointsWritten) {
    const CutList exact = ListOf({{0, "Count-in", "", 0}, {167680, "Verse 1", "", 0},
                                  {12345679, "", "", 0}, {kFrames - 1, "Out\tro", "", 0}});
    const CutList onSectors = ListOf({{0, "Intro", "", 0}, {167680 - 640, "Harbour", "", 0},
                                      {64000, "", "", 0}});
    const struct {
        const char* name;
        PointFormat format;
        const CutList& list;
    } cases[] = {{"take.txt", PointFormat::Labels, exact},
                 {"take.points", PointFormat::Text, exact},
                 {"TAKE.CUE", PointFormat::Cue, onSectors}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(ExportFormatOf(c.name), c.format);
        std::vector<RoundedPoint> rounded;
        const std::string text = ExportPoints(c.list, c.name, kRate, "take.wav", &rounded);
        EXPECT_TRUE(rounded.empty());
        const ImportedPoints back = ImportPoints(c.name, text, kRate, kFrames);
        ASSERT_TRUE(back.Ok()) << text;
        EXPECT_EQ(back.format, c.format);
        std::vector<CutPoint> expected = c.list.points;
        // A label line holds no tab: it comes back as a blank.
        for (CutPoint& point : expected) point.label = OneLineLabel(point.label);
        EXPECT_EQ(Rows(back.read.points), Rows(expected));
    }
    std::vector<RoundedPoint> rounded;
    ExportPoints(exact, "take.cue", kRate, "take.wav", &rounded);
    EXPECT_EQ(rounded.size(), 2u);
}

TEST(PointFiles, ImportRefusesBadLinesAndPointsPastTheEnd) {
    const ImportedPoints bad = ImportPoints("list.txt", "1.5\nsoon\n", kRate, kFrames);
    EXPECT_FALSE(bad.Ok());
    EXPECT_EQ(bad.read.fault, PointFileFault::BadLine);
    EXPECT_EQ(bad.read.line, 2u);
    const ImportedPoints late = ImportPoints("list", "1.5\n10:00.001 late\n", kRate, kFrames);
    ASSERT_FALSE(late.Ok());
    ASSERT_TRUE(late.pastEnd);
    EXPECT_EQ(late.pastEnd->label, "late");
    EXPECT_TRUE(ImportPoints("list", "10:00 end\n", kRate, kFrames).Ok()) << "the end itself";
}

TEST(PointFiles, OnlyASmallRegularFileIsRead) {
    TempDir dir;
    std::string text;
    ASSERT_EQ(WriteTextFile(dir.File("p.txt").c_str(), "1.5\tA\n"), 1);
    EXPECT_EQ(ReadTextFile(dir.File("p.txt").c_str(), &text), TextFileRead::Read);
    EXPECT_EQ(text, "1.5\tA\n");
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    EXPECT_EQ(ReadTextFile(dir.File("fifo").c_str(), &text), TextFileRead::CannotOpen);
    EXPECT_EQ(ReadTextFile(dir.File("missing").c_str(), &text), TextFileRead::CannotOpen);
    ASSERT_EQ(WriteFileBytes(dir.File("big"), {}), 1);
    ASSERT_EQ(truncate(dir.File("big").c_str(), off_t(kMostPointFileBytes + 1)), 0);
    EXPECT_EQ(ReadTextFile(dir.File("big").c_str(), &text), TextFileRead::TooLarge);
}

}  // namespace
