// The window and the command line write through one engine: the window's divide and join
// (byte copies, as its fixed entry points write) and the command line's split and join with
// --verbatim give the same bytes, new files and in place, on files of every common layout.
#include <gtest/gtest.h>

#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "tests/cli/CliRunner.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

using Bytes = std::vector<uint8_t>;

struct Fixture {
    const char* name;
    RiffBuilder file;
    uint32_t frames;
};

std::vector<Fixture> Fixtures() {
    const Bytes info = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 4, 0, 0, 0, 'H', 'a', 'l', 'l'};
    return {
        {"plain 16-bit stereo",
         RiffBuilder().Format(1, 2, 44100, 16).DataFrames(3000, Samples::Seeded(1)), 3000},
        {"a LIST after the data",
         RiffBuilder().Format(1, 2, 44100, 16).DataFrames(2000, Samples::Seeded(2))
             .Chunk("LIST", info),
         2000},
        {"odd-sized 8-bit mono",
         RiffBuilder().Format(1, 1, 8000, 8).DataFrames(3001, Samples::Seeded(3))
             .OddChunk("zzzz", {1, 2, 3}, true),
         3001},
        {"a leading JUNK",
         RiffBuilder().Chunk("JUNK", Bytes(28, 0)).Format(1, 2, 48000, 16)
             .DataFrames(2500, Samples::Seeded(4)),
         2500},
        {"bext before fmt",
         RiffBuilder().Chunk("bext", BextBody(345600000)).Format(1, 2, 48000, 16)
             .DataFrames(2400, Samples::Seeded(5)),
         2400},
        {"24-bit extensible with cue",
         RiffBuilder().FormatExtensible(1, 2, 48000, 24, 24, 3)
             .DataFrames(2001, Samples::Seeded(6))
             .Chunk("cue ", CueBody({PointAt(1, 100), PointAt(2, 1500)})),
         2001},
    };
}

// The window's divide of `source` at `point`: both parts, fresh or the first cut in place.
void WindowDivide(const std::string& source, uint32_t point, uint32_t end,
                  const std::string& first, const std::string& second, bool overwrite) {
    char a[kPathBufferBytes] = {}, b[kPathBufferBytes] = {};
    first.copy(a, kMaxPathChars);
    second.copy(b, kMaxPathChars);
    SplitOutput outputs[2] = {{0, point, a, 0}, {point, end, b, 0}};
    ASSERT_EQ(SplitWave(nullptr, source.c_str(), outputs, 2, overwrite), 1);
}

TEST(Faces, TheWindowAndTheCommandLineWriteTheSameBytes) {
    for (const Fixture& f : Fixtures()) {
        SCOPED_TRACE(f.name);
        const uint32_t point = f.frames / 3;
        TempDir window, cli;
        for (const TempDir* dir : {&window, &cli})
            ASSERT_TRUE(f.file.WriteTo(dir->File("src.wav")));
        WindowDivide(window.File("src.wav"), point, f.frames, window.File("src-01.wav"),
                     window.File("src-02.wav"), false);
        const std::string at = std::to_string(point) + "f";
        ASSERT_EQ(RunCli({"split", "src.wav", "--at", at, "--verbatim"},
                         cli.Path())
                      .exitCode,
                  0);
        ASSERT_EQ(JoinWave(nullptr, window.File("joined.wav").c_str(),
                           window.File("src-01.wav").c_str(), window.File("src-02.wav").c_str(), 0),
                  1);
        ASSERT_EQ(RunCli({"join", "src-01.wav", "src-02.wav", "-o", "joined.wav", "--verbatim"},
                         cli.Path())
                      .exitCode,
                  0);
        // In place: the source cut to its first part, then the first part grown back.
        WindowDivide(window.File("src.wav"), point, f.frames, window.File("src.wav"),
                     window.File("rest.wav"), true);
        ASSERT_EQ(RunCli({"split", "src.wav", "--at", at, "--in-place", "--verbatim", "--name",
                          "rest.wav", "--force"},
                         cli.Path())
                      .exitCode,
                  0);
        ASSERT_EQ(JoinWave(nullptr, window.File("src-01.wav").c_str(),
                           window.File("src-01.wav").c_str(), window.File("src-02.wav").c_str(), 1),
                  1);
        ASSERT_EQ(RunCli({"join", "--in-place", "src-01.wav", "src-02.wav", "--verbatim"},
                         cli.Path())
                      .exitCode,
                  0);
        for (const char* name : {"src-02.wav", "joined.wav", "src.wav", "rest.wav", "src-01.wav"})
            EXPECT_EQ(ReadFileBytes(window.File(name)), ReadFileBytes(cli.File(name))) << name;
        EXPECT_EQ(ReadFileBytes(window.File("src-01.wav")),
                  ReadFileBytes(window.File("joined.wav")));
    }
}

}  // namespace
