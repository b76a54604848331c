// The command line as a user meets it: exit codes, one-line messages, and nothing written
// by a run that is refused or stops before writing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>

#include "tests/cli/CliRunner.h"
#include "tests/cli/CueChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

namespace fs = std::filesystem;

// A folder of small files at 1000 frames a second, so that times read as frame numbers.
class CommandLine : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new TempDir;
        RiffBuilder().Format(1, 2, 1000, 16).DataFrames(5000).WriteTo(File("take1.wav"));
        RiffBuilder().Format(1, 1, 1000, 8).DataFrames(5000).WriteTo(File("other.wav"));
        RiffBuilder()
            .Format(1, 2, 1000, 16)
            .DataSizeField(0xFFFFFFFF)
            .DataFrames(100)
            .WriteTo(File("damaged.wav"));
        std::vector<uint8_t> labels;
        AddLabel(labels, 1, "Verse");
        AddLabel(labels, 2, "Chorus");
        RiffBuilder()
            .Format(1, 2, 1000, 16)
            .DataFrames(5000)
            .Chunk("cue ", CueBody({{1, 1000}, {2, 3000}, {3, 0}}))
            .Chunk("LIST", AdtlList(labels))
            .WriteTo(File("cues.wav"));
        WriteFileBytes(File("notwave.txt"), {'h', 'e', 'l', 'l', 'o'});
        fs::create_directory(File("full"));
        WriteFileBytes(File("full/take1-02.wav"), {1});
        fs::create_directory(File("hundred"));
        WriteFileBytes(File("hundred/take1-001.wav"), {1});
        WriteFileBytes(File("hundred/Chorus.wav"), {1});
        fs::create_hard_link(File("take1.wav"), File("hard.wav"));
        fs::create_symlink("take1.wav", File("link.wav"));
    }
    static void TearDownTestSuite() { delete dir_; }
    static std::string File(const std::string& name) { return dir_->File(name); }

    // Every file below the folder with its bytes: a run that writes nothing leaves it equal.
    static std::map<std::string, std::vector<uint8_t>> Snapshot() {
        std::map<std::string, std::vector<uint8_t>> files;
        for (const auto& entry : fs::recursive_directory_iterator(dir_->Path()))
            files[entry.path().string()] = entry.is_regular_file()
                                               ? ReadFileBytes(entry.path().string())
                                               : std::vector<uint8_t>{};
        return files;
    }

    static TempDir* dir_;
};
TempDir* CommandLine::dir_ = nullptr;

struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* errPattern;  // searched in stderr; "" for none expected
    const char* outPattern = "";
};

void ExpectRun(const CliRun& run, const Case& c, const std::string& what) {
    EXPECT_EQ(run.exitCode, c.exitCode) << what << "\n" << run.err;
    EXPECT_TRUE(std::regex_search(run.err, std::regex(c.errPattern))) << what << "\n" << run.err;
    EXPECT_TRUE(std::regex_search(run.out, std::regex(c.outPattern))) << what << "\n" << run.out;
    if (c.exitCode != 0)
        EXPECT_TRUE(std::regex_match(run.err, std::regex("marrowcleft-cli: [^\n]+\n")))
            << what << ": not one line\n"
            << run.err;
    else
        EXPECT_EQ(run.err, "") << what;
}

std::string Joined(const std::vector<std::string>& args) {
    std::string text;
    for (const std::string& arg : args)
        text += " " + arg;
    return text;
}

TEST_F(CommandLine, UsageFaultsExitTwo) {
    const Case cases[] = {
        {{}, 2, "name a command"},
        {{"bogus"}, 2, "bogus"},
        {{"--bogus"}, 2, "--bogus"},
        {{"info"}, 2, "FILE"},
        {{"verify", "take1.wav"}, 2, "PART"},
        {{"split", "take1.wav"}, 2,
         "split needs points: --at, --every, --cues, --silence or --points-from"},
        {{"points", "take1.wav"}, 2, "points needs --at, --every"},
        {{"split", "take1.wav", "--at", "1", "--frobnicate"}, 2, "--frobnicate"},
        {{"split", "take1.wav", "--at", "1:60"}, 2, "--at 1:60: not a list of points"},
        {{"split", "take1.wav", "--at", "1,,2"}, 2, "not a list of points"},
        {{"split", "take1.wav", "--at", "2,1"}, 2,
         "take1.wav: point 1 \\(frame 1,000\\) does not come after point 2 \\(frame 2,000\\)"},
        {{"split", "take1.wav", "--at", "2", "--at", "1"}, 2, "point 1 .*does not come after"},
        {{"split", "take1.wav", "--at", "2", "--at", "2000f"}, 2, "does not come after"},
        {{"split", "take1.wav", "--at", "0"}, 2, "point 0 \\(frame 0\\) is the start of the file"},
        {{"split", "take1.wav", "--at", "5"}, 2, "point 5 \\(frame 5,000\\) is at the end, 0:05.000"},
        {{"split", "take1.wav", "--at", "4999f,5000f"}, 2,
         "point 5000f \\(frame 5,000, 0:05.000\\) is at the end"},
        {{"split", "take1.wav", "--at", "1:23"}, 2,
         "take1.wav: point 1:23 \\(frame 83,000\\) is past the end, 0:05.000\n"},
        {{"points", "take1.wav", "--at", "1:23"}, 2, "point 1:23 \\(frame 83,000\\) is past"},
        {{"split", "take1.wav", "--silence", "--silence-below", "50"}, 2,
         "--silence-below 50: not a level in dBFS at or below 0"},
        {{"split", "take1.wav", "--silence", "--silence-below", "-50 dBV"}, 2, "not a level"},
        {{"split", "take1.wav", "--silence", "--silence-min", "-1"}, 2, "--silence-min -1: not a length"},
        {{"split", "take1.wav", "--at", "1", "--points-format", "cue"}, 2,
         "--points-format needs --points-from"},
        {{"split", "take1.wav", "--points-from", "x", "--points-format", "csv"}, 2,
         "--points-format csv: one of auto, cue, labels, text or cdtext"},
        {{"points", "take1.wav", "--at", "1", "--format", "auto"}, 2, "--format auto: one of"},
        {{"verify", "take1.wav", "take1.wav", "--first-frame", "x"}, 2, "--first-frame x: not a frame"},
        {{"verify", "take1.wav", "take1.wav", "--first-frame", "1", "--report", "r"}, 2,
         "--first-frame or --report, not both"},
        {{"split", "take1.wav", "--every", "0"}, 2, "--every 0 is shorter than a frame"},
        {{"split", "take1.wav", "--every", "0.0009"}, 2, "shorter than a frame"},
        {{"split", "take1.wav", "--every", "-1"}, 2, "not a length"},
        {{"split", "take1.wav", "--at", "1", "--keep", "0"}, 2, "--keep 0"},
        {{"split", "take1.wav", "--at", "1", "--keep", "1,3"}, 2, "makes 2 parts"},
        {{"split", "take1.wav", "--at", "1", "--in-place", "--keep", "2"}, 2, "--keep must hold 1"},
        {{"split", "take1.wav", "--at", "1", "--name", "sub/{n}.wav"}, 2, "-o chooses the folder"},
        {{"split", "take1.wav", "--at", "1", "--name", "{num}.wav"}, 2, "not \\{num\\}"},
        {{"join", "take1.wav", "-o", "x.wav"}, 2, "At least 2"},
        {{"join", "take1.wav", "take1.wav"}, 2, "one of -o OUTPUT or --in-place"},
        {{"join", "take1.wav", "take1.wav", "-o", "x.wav", "--in-place"}, 2, "one of -o"},
        {{"repair", "damaged.wav"}, 2, "one of -o OUTPUT or --in-place"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases)
        ExpectRun(RunCli(c.args, dir_->Path()), c, Joined(c.args));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandLine, RefusalsExitOneAndWriteNothing) {
    const Case cases[] = {
        {{"info", "missing.wav"}, 1, "missing.wav: cannot open"},
        {{"info", "notwave.txt"}, 1, "notwave.txt: not a wave file"},
        {{"split", "missing.wav", "--at", "1"}, 1, "missing.wav: cannot open"},
        {{"split", "take1.wav", "--cues"}, 1, "take1.wav: has no cue points"},
        {{"split", "damaged.wav", "--at", "1f"}, 1, "damaged.wav: .*repair it first"},
        {{"split", "take1.wav", "--at", "1", "--name", "same.wav"}, 1, "two parts with one name"},
        {{"split", "take1.wav", "--at", "1", "-o", "nofolder"}, 1, "nofolder: is not a folder"},
        {{"split", "take1.wav", "--at", "1", "-o", "full"}, 1, "full/take1-02.wav: exists"},
        {{"split", "take1.wav", "--every", "0.05", "-o", "hundred"}, 1, "take1-001.wav: exists"},
        {{"split", "cues.wav", "--cues", "--name", "{label}.wav", "-o", "hundred"},
         1,
         "hundred/Chorus.wav: exists"},
        // A source by identity is refused even with --force: its own name, a hard link, a symlink.
        {{"split", "take1.wav", "--at", "1", "--name", "take1.wav", "--keep", "1", "--force"},
         1,
         "is a source"},
        {{"split", "take1.wav", "--at", "1", "--name", "hard.wav", "--keep", "1", "--force"},
         1,
         "hard.wav: is a source"},
        {{"split", "link.wav", "--at", "1", "--name", "take1.wav", "--keep", "1", "--force"},
         1,
         "is a source"},
        {{"join", "take1.wav", "other.wav", "-o", "x.wav"}, 1, "other.wav: its format differs"},
        {{"join", "take1.wav", "damaged.wav", "-o", "x.wav"}, 1, "damaged.wav: .*repair it first"},
        {{"join", "take1.wav", "take1.wav", "-o", "hard.wav", "--force"}, 1, "is a source"},
        {{"join", "take1.wav", "take1.wav", "-o", "other.wav"}, 1, "other.wav: exists"},
        {{"join", "take1.wav", "link.wav", "--in-place"}, 1, "link.wav: is the file extended"},
        {{"join", "take1.wav", "other.wav", "hard.wav", "--in-place"}, 1, "other.wav: its format"},
        {{"join", "take1.wav", "take1.wav", "hard.wav", "--in-place"},
         1,
         " take1.wav: is the file"},
        {{"repair", "damaged.wav", "-o", "./damaged.wav", "--force"}, 1, "is a source"},
        {{"repair", "damaged.wav", "-o", "take1.wav"}, 1, "take1.wav: exists"},
        {{"repair", "notwave.txt", "--in-place"}, 1, "not a wave file"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases)
        ExpectRun(RunCli(c.args, dir_->Path()), c, Joined(c.args));
    EXPECT_EQ(Snapshot(), before);
}

// Help, version and the repair of a sound file succeed and write nothing.
TEST_F(CommandLine, HelpVersionAndNothingToRepair) {
    const Case cases[] = {
        {{"repair", "take1.wav", "--in-place"}, 0, "", "^take1.wav: nothing to repair\n$"},
        {{"--version"}, 0, "", "^marrowcleft-cli [0-9]+\\.[0-9]+\\.[0-9]+\n$"},
        {{"--help"}, 0, "", "info.*\n.*split.*\n.*points.*\n.*join.*\n.*verify.*\n.*repair"},
        {{"split", "--help"}, 0, "", "--every LENGTH"},
        {{"info", "take1.wav", "--help"}, 0, "", "--md5"},
    };
    const auto before = Snapshot();
    for (const Case& c : cases)
        ExpectRun(RunCli(c.args, dir_->Path()), c, Joined(c.args));
    EXPECT_EQ(Snapshot(), before);
}

TEST_F(CommandLine, HelpFitsEightyColumns) {
    for (const char* command :
         {"", "info", "split", "points", "join", "verify", "repair", "channels", "interleave"}) {
        std::vector<std::string> args;
        if (*command) args.push_back(command);
        args.push_back("--help");
        const CliRun run = RunCli(args);
        EXPECT_EQ(run.exitCode, 0) << command;
        size_t start = 0;
        for (size_t end; (end = run.out.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 80u) << command << ": " << run.out.substr(start, end - start);
    }
}

}  // namespace
