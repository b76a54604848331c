// verify on parts that hold the source's samples under other headers, and on parts that
// differ: a changed byte, a missing or extra frame, another format.
#include <gtest/gtest.h>

#include "tests/cli/CliRunner.h"
#include "tests/support/RiffBuilder.h"

namespace {

// A stereo 16-bit source of 3000 staircase frames and three parts of it (frames 0–999,
// 1000–2499, 2500–2999), each part with a header of its own.
class Verify : public ::testing::Test {
protected:
    void SetUp() override {
        RiffBuilder source;
        source.Format(1, 2, 44100, 16).DataFrames(3000).Chunk("LIST", {'I', 'N', 'F', 'O'});
        source.WriteTo(Path("source.wav"));
        samples_ = source.DataBytes();
        WritePart("part1.wav", 0, 1000, RiffBuilder().Format(1, 2, 44100, 16, 18));
        WritePart("part2.wav", 1000, 2500,
                  RiffBuilder().Format(1, 2, 44100, 16).Chunk("junk", {1, 2, 3}));
        WritePart("part3.wav", 2500, 3000, RiffBuilder().Format(1, 2, 44100, 16));
    }

    void WritePart(const std::string& name, size_t firstFrame, size_t endFrame,
                   RiffBuilder builder) {
        builder
            .Data(std::vector<uint8_t>(samples_.begin() + firstFrame * 4,
                                       samples_.begin() + endFrame * 4))
            .WriteTo(Path(name));
    }

    std::string Path(const std::string& name) const { return dir_.File(name); }

    TempDir dir_;
    std::vector<uint8_t> samples_;
};

TEST_F(Verify, PartsWithTheSourcesSamplesPass) {
    const CliRun run =
        RunCli({"verify", "source.wav", "part1.wav", "part2.wav", "part3.wav"}, dir_.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "ok: 3 parts, 3000 frames, data identical\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(Verify, TheFirstDifferenceIsNamedInSourceFrames) {
    // Sample byte 3 of source frame 1700 (part 2's frame 700) changed.
    std::vector<uint8_t> part2 = ReadFileBytes(Path("part2.wav"));
    part2[56 + 700 * 4 + 3] ^= 0x40;
    WriteFileBytes(Path("bad2.wav"), part2);
    WritePart("short3.wav", 2500, 2999, RiffBuilder().Format(1, 2, 44100, 16));
    WritePart("long3.wav", 2500, 3000, RiffBuilder().Format(1, 2, 44100, 16));
    std::vector<uint8_t> longer = ReadFileBytes(Path("long3.wav"));
    longer.insert(longer.end(), {9, 9, 9, 9});
    longer[40] += 4;  // the data size field
    WriteFileBytes(Path("long3.wav"), longer);
    RiffBuilder()
        .Format(1, 1, 44100, 16)
        .Data(std::vector<uint8_t>(samples_.begin() + 10000, samples_.end()))
        .WriteTo(Path("mono3.wav"));

    struct Case {
        std::vector<std::string> parts;
        const char* err;
    };
    const Case cases[] = {
        {{"part1.wav", "bad2.wav", "part3.wav"}, "bad2.wav: differs from source.wav at frame 1700"},
        {{"part1.wav", "part3.wav", "part2.wav"},
         "part3.wav: differs from source.wav at frame 1000"},
        {{"part1.wav", "part2.wav"}, "the parts end at frame 2500, before the source does"},
        {{"part1.wav", "part2.wav", "short3.wav"},
         "the parts end at frame 2999, before the source does"},
        {{"part1.wav", "part2.wav", "long3.wav"},
         "the parts run past the source's end, frame 3000"},
        {{"part1.wav", "part2.wav", "mono3.wav"},
         "mono3.wav: its format differs from source.wav's: 1 vs 2 channels; block align 2 vs 4; "
         "bytes a second 88,200 vs 176,400"},
        {{"part1.wav", "part2.wav", "missing.wav"},
         "missing.wav: does not exist"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"verify", "source.wav"};
        args.insert(args.end(), c.parts.begin(), c.parts.end());
        const CliRun run = RunCli(args, dir_.Path());
        EXPECT_EQ(run.exitCode, 1) << c.err;
        EXPECT_EQ(run.out, "") << c.err;
        EXPECT_EQ(run.err, "marrowcleft-cli: " + std::string(c.err) + "\n");
    }
}

// Parts that do not start at frame 0: end to end from --first-frame (they may end before the
// source does), or each where the split's summary says it starts.
TEST_F(Verify, PartsFromAFirstFrameOrFromTheSplitsReport) {
    const std::string report =
        R"({"source":"source.wav","parts":[{"path":"part1.wav","firstFrame":0,"endFrame":1000},)"
        R"({"path":"elsewhere/part3.wav","firstFrame":2500,"endFrame":3000}],"verified":true})";
    WriteFileBytes(Path("report.json"), std::vector<uint8_t>(report.begin(), report.end()));
    const std::string wrong =
        R"({"parts":[{"path":"part3.wav","firstFrame":2400,"endFrame":2900}]})";
    WriteFileBytes(Path("wrong.json"), std::vector<uint8_t>(wrong.begin(), wrong.end()));
    WriteFileBytes(Path("garbage.json"), {'{', '"', 'p'});
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* text;  // stdout when 0, else stderr after "marrowcleft-cli: "
    };
    const Case cases[] = {
        {{"part2.wav", "part3.wav", "--first-frame", "1000"}, 0, "ok: 2 parts, 2000 frames"},
        {{"part2.wav", "--first-frame", "1000"}, 0, "ok: 1 parts, 1500 frames"},
        {{"part2.wav", "--first-frame", "999"}, 1, "part2.wav: differs from source.wav at frame 999"},
        {{"part3.wav", "--first-frame", "2600"}, 1, "part3.wav: differs from source.wav at frame 2600"},
        {{"part1.wav", "--first-frame", "4000"}, 1, "the parts would start at frame 4000"},
        {{"part3.wav", "part1.wav", "--report", "report.json"}, 0, "ok: 2 parts, 1500 frames"},
        {{"part2.wav", "--report", "report.json"}, 1, "part2.wav: is not among the parts of report.json"},
        {{"part3.wav", "--report", "wrong.json"}, 1, "part3.wav: differs from source.wav at frame 2400"},
        {{"part3.wav", "--report", "garbage.json"}, 1, "garbage.json: is not the JSON summary of a split"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"verify", "source.wav"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const CliRun run = RunCli(args, dir_.Path());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.text << "\n" << run.err;
        const std::string& shown = c.exitCode == 0 ? run.out : run.err;
        EXPECT_NE(shown.find(c.text), std::string::npos) << shown;
    }
}

// The report a split printed with --json verifies the parts it kept.
TEST_F(Verify, TheSummaryOfASplitIsItsReport) {
    const CliRun split = RunCli({"split", "source.wav", "--at", "1000f,2500f", "--keep", "2,3",
                                 "--json", "--verbatim"},
                                dir_.Path());
    ASSERT_EQ(split.exitCode, 0) << split.err;
    WriteFileBytes(Path("split.json"), std::vector<uint8_t>(split.out.begin(), split.out.end()));
    const CliRun run = RunCli(
        {"verify", "source.wav", "source-03.wav", "source-02.wav", "--report", "split.json"},
        dir_.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "ok: 2 parts, 2000 frames, data identical\n");
}

}  // namespace
