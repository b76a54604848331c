// Points found for the user, through the built program: silences, cue sheets, label files,
// lists from a file or standard input, several sources at once, round trips through every
// format points writes, dry runs that equal the real run, and several files in one split.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/CliRunner.h"
#include "tests/cli/CueChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

constexpr uint32_t kRate = 48000;

// 48 kHz 16-bit stereo: 2 s loud, 1 s of noise at ±50 (-56 dBFS), 3 s loud, 0.3 s of digital
// silence, 1 s loud: 350,400 frames. At -50 dBFS and 0.5 s the one gap is [96,000, 144,000).
std::vector<uint8_t> Music() {
    const std::pair<double, int16_t> stretches[] = {{2, 20000}, {1, 50}, {3, 20000}, {0.3, 0},
                                                    {1, 20000}};
    std::vector<uint8_t> bytes;
    for (auto [seconds, level] : stretches)
        for (uint32_t i = 0; i < uint32_t(seconds * kRate) * 2; ++i) {
            const int16_t v = int16_t(i % 4 < 2 ? level : -level);
            bytes.push_back(uint8_t(v));
            bytes.push_back(uint8_t(uint16_t(v) >> 8));
        }
    return bytes;
}

class WhereToCut : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        RiffBuilder().Format(1, 2, kRate, 16).Data(Music()).WriteTo(Path("music.wav"));
        RiffBuilder().Format(1, 2, kRate, 16).DataFrames(480000).WriteTo(Path("ten.wav"));
        std::vector<uint8_t> labels;
        AddLabel(labels, 1, "Verse");
        AddLabel(labels, 2, "Chorus");
        RiffBuilder()
            .Format(1, 2, kRate, 16)
            .DataFrames(10000)
            .Chunk("cue ", CueBody({{1, 3000}, {2, 6000}}))
            .Chunk("LIST", AdtlList(labels))
            .WriteTo(Path("cues.wav"));
    }
    static void TearDownTestSuite() { delete dir_; }
    static std::string Path(const std::string& name) { return dir_->File(name); }
    static void Write(const std::string& name, const std::string& text) {
        WriteFileBytes(Path(name), std::vector<uint8_t>(text.begin(), text.end()));
    }

    // The frames `points --format json` prints for `args`.
    static std::vector<uint64_t> PointFrames(std::vector<std::string> args, json* all = nullptr) {
        args.insert(args.begin(), "points");
        args.insert(args.end(), {"--format", "json"});
        const CliRun run = RunCli(args, dir_->Path());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        std::vector<uint64_t> frames;
        if (run.exitCode != 0) return frames;
        const json parsed = json::parse(run.out);
        for (const json& point : parsed.at("points")) frames.push_back(point.at("frame"));
        if (all) *all = parsed;
        return frames;
    }

    static TempDir* dir_;
};
TempDir* WhereToCut::dir_ = nullptr;

TEST_F(WhereToCut, SilencesAndTheirOptions) {
    struct Case {
        std::vector<std::string> args;
        std::vector<uint64_t> frames;
    };
    const Case cases[] = {
        {{"music.wav", "--silence"}, {120000}},
        {{"music.wav", "--silence", "--silence-min", "0.25"}, {120000, 295200}},
        {{"music.wav", "--silence", "--silence-min", "1.001"}, {}},
        {{"music.wav", "--silence", "--silence-below", "-60dB"}, {}},
        {{"music.wav", "--silence", "--silence-below", "-60", "--silence-min", "0.3"}, {295200}},
        // Several sources: 2.5 s is the gap's middle too, so it is one point.
        {{"music.wav", "--silence", "--every", "2.5"}, {120000, 240000}},
        {{"music.wav", "--silence", "--at", "6.2", "--every", "5"}, {120000, 240000, 297600}},
    };
    for (const Case& c : cases) EXPECT_EQ(PointFrames(c.args), c.frames) << c.args.back();
}

TEST_F(WhereToCut, DropSilenceLeavesOutWhollyQuietPartsAndSaysSo) {
    fs::create_directory(Path("drop"));
    const CliRun run = RunCli(
        {"split", "music.wav", "--every", "1", "--drop-silence", "-o", "drop", "--json"},
        dir_->Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json summary = json::parse(run.out);
    ASSERT_EQ(summary.at("parts").size(), 7u);
    ASSERT_EQ(summary.at("leftOut").size(), 1u);
    EXPECT_EQ(summary.at("leftOut")[0].at("path"), "drop/music-03.wav");
    EXPECT_EQ(summary.at("leftOut")[0].at("firstFrame"), 96000);
    EXPECT_FALSE(fs::exists(Path("drop/music-03.wav")));
    EXPECT_TRUE(fs::exists(Path("drop/music-04.wav")));
    const CliRun text = RunCli(
        {"split", "music.wav", "--every", "1", "--drop-silence", "-o", "drop", "--dry-run"},
        dir_->Path());
    EXPECT_NE(text.err.find("exists"), std::string::npos) << text.err;  // as the real run would
    const CliRun forced = RunCli({"split", "music.wav", "--every", "1", "--drop-silence", "-o",
                                  "drop", "--dry-run", "--force"},
                                 dir_->Path());
    EXPECT_NE(forced.out.find("drop/music-03.wav: wholly quiet, left out (0:02.000 to 0:03.000)"),
              std::string::npos)
        << forced.out;
}

// A cue sheet at 48 kHz: INDEX 01 00:03:37 is frame 167,680 exactly; repeated titles are
// numbered; the sheet may come on standard input.
TEST_F(WhereToCut, CueSheetsGiveExactFramesAndLabelledNames) {
    const std::string sheet =
        "FILE \"ten.wav\" WAVE\n"
        "  TRACK 01 AUDIO\n    TITLE \"Intro\"\n    INDEX 01 00:00:00\n"
        "  TRACK 02 AUDIO\n    TITLE \"Verse\"\n    INDEX 01 00:03:37\n"
        "  TRACK 03 AUDIO\n    TITLE \"Intro\"\n    INDEX 00 00:04:00\n    INDEX 01 00:05:00\n";
    Write("ten.cue", sheet);
    fs::create_directory(Path("album"));
    const CliRun run = RunCli({"split", "ten.wav", "--points-from", "ten.cue", "--name",
                               "{n} {label}.wav", "-o", "album", "--json"},
                              dir_->Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const json parts = json::parse(run.out).at("parts");
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[0].at("path"), "album/01 Intro.wav");
    EXPECT_EQ(parts[1].at("path"), "album/02 Verse.wav");
    EXPECT_EQ(parts[2].at("path"), "album/03 Intro-2.wav");
    EXPECT_EQ(parts[1].at("firstFrame"), 167680);
    EXPECT_EQ(parts[2].at("firstFrame"), 240000);

    const CliRun piped = RunCliWithInput(
        {"points", "ten.wav", "--points-from", "-", "--format", "json"}, dir_->Path(), sheet);
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    const json listed = json::parse(piped.out);
    EXPECT_EQ(listed.at("firstLabel"), "Intro");
    ASSERT_EQ(listed.at("points").size(), 2u);
    EXPECT_EQ(listed.at("points")[0].at("frame"), 167680);
    EXPECT_EQ(listed.at("points")[0].at("label"), "Verse");
    EXPECT_EQ(listed.at("points")[1].at("seconds"), 5.0);
    EXPECT_EQ(listed.at("points")[1].at("label"), "Intro");

    Write("two.cue", "FILE \"a.wav\" WAVE\nTRACK 01 AUDIO\nINDEX 01 00:00:00\n"
                     "FILE \"b.wav\" WAVE\nTRACK 02 AUDIO\nINDEX 01 00:01:00\n");
    const CliRun two = RunCli({"split", "ten.wav", "--points-from", "two.cue"}, dir_->Path());
    EXPECT_EQ(two.exitCode, 1);
    EXPECT_EQ(two.err, "marrowcleft-cli: two.cue: the cue sheet names more than one file (a.wav, "
                       "b.wav); split each with a sheet of its own\n");
    Write("far.cue", "TRACK 01 AUDIO\nINDEX 01 00:00:00\nTRACK 02 AUDIO\nINDEX 01 01:23:00\n");
    const CliRun far = RunCli({"split", "ten.wav", "--points-from", "far.cue"}, dir_->Path());
    EXPECT_EQ(far.exitCode, 1);
    EXPECT_EQ(far.err, "marrowcleft-cli: ten.wav: far.cue line 4: point 01:23:00 (frame "
                       "3,984,000) is past the end, 0:10.000\n");
}

// Label files, lists and breakpoints: times from a file go to the nearest frame (3.493333 s is
// 167,680), typed ones to the frame at or before.
TEST_F(WhereToCut, LabelFilesListsAndBreakpoints) {
    Write("labels.txt", "3.493333\t3.493333\tVerse\n5.000000\t7.250000\tSolo\n");
    Write("list.txt", "# by hand\n3.493333 Verse\n7.25\n");
    Write("breaks.txt", "0:03.37\n0:07.19\n");
    EXPECT_EQ(PointFrames({"ten.wav", "--points-from", "labels.txt"}),
              (std::vector<uint64_t>{167680, 240000, 348000}));
    EXPECT_EQ(PointFrames({"ten.wav", "--points-from", "list.txt"}),
              (std::vector<uint64_t>{167680, 348000}));
    EXPECT_EQ(PointFrames({"ten.wav", "--at", "3.493333"}), (std::vector<uint64_t>{167679}));
    EXPECT_EQ(PointFrames({"ten.wav", "--points-from", "breaks.txt", "--points-format", "cdtext"}),
              (std::vector<uint64_t>{167680, 348160}));
    // Read as a list, 0:03.37 is 3.37 s; the program says what it took them for.
    const CliRun guessed = RunCli({"points", "ten.wav", "--points-from", "breaks.txt"}, dir_->Path());
    EXPECT_EQ(guessed.exitCode, 0);
    EXPECT_NE(guessed.err.find("--points-format cdtext"), std::string::npos) << guessed.err;
    Write("overlap.txt", "1.0\t3.0\tA\n2.0\t4.0\tB\n");
    const CliRun overlap = RunCli({"split", "ten.wav", "--points-from", "overlap.txt"}, dir_->Path());
    EXPECT_EQ(overlap.exitCode, 1);
    EXPECT_NE(overlap.err.find("overlap.txt: line 2: its region overlaps another"),
              std::string::npos)
        << overlap.err;
}

// Whatever points writes reads back with --points-from as the same points and labels; cue and
// cdtext round a point off the 75ths and say so.
TEST_F(WhereToCut, EveryFormatPointsWritesReadsBackAsTheSamePoints) {
    Write("source.txt", "0 Opening\n167680f Verse\n240000f\n300001f Coda\n");
    json before;
    const std::vector<uint64_t> frames = PointFrames({"ten.wav", "--points-from", "source.txt"}, &before);
    ASSERT_EQ(frames, (std::vector<uint64_t>{167680, 240000, 300001}));
    for (const char* format : {"text", "labels", "cue", "cdtext"}) {
        const CliRun written = RunCli(
            {"points", "ten.wav", "--points-from", "source.txt", "--format", format}, dir_->Path());
        ASSERT_EQ(written.exitCode, 0) << format << written.err;
        const bool seventyFifths = std::string(format) == "cue" || std::string(format) == "cdtext";
        EXPECT_EQ(written.err.find("300,001") != std::string::npos, seventyFifths)
            << format << written.err;
        Write(std::string("copy.") + format, written.out);
        json after;
        const std::vector<uint64_t> back = PointFrames(
            {"ten.wav", "--points-from", std::string("copy.") + format, "--points-format", format},
            &after);
        if (seventyFifths) {
            EXPECT_EQ(back, (std::vector<uint64_t>{167680, 240000, 300160})) << format;
        } else {
            EXPECT_EQ(after.at("points"), before.at("points")) << format << "\n" << written.out;
            EXPECT_EQ(after.at("firstLabel"), "Opening") << format;
        }
    }
}

// A dry run prints the object the real run prints, parts in the same order with the same paths,
// and writes nothing; the real run then writes exactly those.
TEST_F(WhereToCut, ADryRunIsTheRealRunWithoutWriting) {
    Write("dry.cue", "TRACK 01 AUDIO\nTITLE \"A\"\nINDEX 01 00:00:00\nTRACK 02 AUDIO\n"
                     "TITLE \"B\"\nINDEX 01 00:04:00\n");
    const std::vector<std::vector<std::string>> runs = {
        {"music.wav", "--silence", "--every", "2"},
        {"ten.wav", "--points-from", "dry.cue", "--name", "{label} {time}.wav", "--keep", "2"},
        {"music.wav", "--every", "1", "--drop-silence", "--verbatim", "--align"},
        {"cues.wav", "--cues", "--name", "{label}.wav"},  // the cue points' fix-ups
    };
    int n = 0;
    for (std::vector<std::string> args : runs) {
        const std::string folder = "dry" + std::to_string(n++);
        fs::create_directory(Path(folder));
        args.insert(args.begin(), "split");
        args.insert(args.end(), {"-o", folder, "--json"});
        std::vector<std::string> dry = args;
        dry.push_back("--dry-run");
        const CliRun preview = RunCli(dry, dir_->Path());
        ASSERT_EQ(preview.exitCode, 0) << preview.err;
        EXPECT_TRUE(fs::is_empty(Path(folder))) << folder;
        const CliRun real = RunCli(args, dir_->Path());
        ASSERT_EQ(real.exitCode, 0) << real.err;
        json expected = json::parse(real.out), shown = json::parse(preview.out);
        EXPECT_EQ(expected["verified"], true);
        expected["verified"] = false;
        EXPECT_EQ(shown, expected) << folder;
        size_t files = 0;
        for (const auto& entry : fs::directory_iterator(Path(folder))) files += entry.is_regular_file();
        EXPECT_EQ(files, expected.at("parts").size());
    }
    EXPECT_NE(RunCli({"split", "ten.wav", "--points-from", "dry.cue", "--name",
                      "{label} {time}.wav", "--keep", "2", "-o", "dry1", "--dry-run"},
                     dir_->Path())
                  .err.find("dry1/B 0-00-04.000.wav: exists"),
              std::string::npos);
}

// Each source is split on its own, names from its stem, one summary object per source; one that
// fails does not stop the others and makes the exit code 1.
TEST_F(WhereToCut, SeveralSourcesInOneSplit) {
    fs::create_directory(Path("many"));
    const CliRun run = RunCli(
        {"split", "music.wav", "missing.wav", "ten.wav", "--every", "5", "-o", "many", "--json"},
        dir_->Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "marrowcleft-cli: missing.wav: does not exist\n");
    std::istringstream lines(run.out);
    std::vector<json> summaries;
    for (std::string line; std::getline(lines, line);) summaries.push_back(json::parse(line));
    ASSERT_EQ(summaries.size(), 2u);
    EXPECT_EQ(summaries[0].at("source"), "music.wav");
    EXPECT_EQ(summaries[1].at("source"), "ten.wav");
    for (const char* part : {"music-01.wav", "music-02.wav", "ten-01.wav", "ten-02.wav"})
        EXPECT_TRUE(fs::exists(Path(std::string("many/") + part))) << part;
    EXPECT_FALSE(fs::exists(Path("many/ten-03.wav")));
    const CliRun text = RunCli({"split", "music.wav", "ten.wav", "--every", "5", "-o", "many",
                                "--dry-run", "--force"},
                               dir_->Path());
    EXPECT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("many/music-02.wav: 110400 frames, 0:05.000 to 0:07.300\n"
                            "music.wav: 2 parts would be written\n"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("ten.wav: 2 parts would be written\n"), std::string::npos);
    // One source's parts never replace another's, --force or not, dry run or not.
    fs::create_directory(Path("same"));
    fs::create_directory(Path("other"));
    fs::copy_file(Path("ten.wav"), Path("other/ten.wav"));
    for (const char* dry : {"--dry-run", "--force"}) {
        const CliRun twice = RunCli({"split", "ten.wav", "other/ten.wav", "--every", "5", "-o",
                                     "same", dry},
                                    dir_->Path());
        EXPECT_EQ(twice.exitCode, 1) << dry;
        EXPECT_EQ(twice.err, "marrowcleft-cli: same/ten-01.wav: another source of this run has a "
                             "part of that name; refused\n")
            << dry;
    }
}

}  // namespace
