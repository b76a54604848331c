// Journals beside a file that the command line may not act on (tests/support/CraftedJournals.h),
// under every command that reads or writes the file: the folder byte for byte as it was, the
// journal where it lay, and a line that says what was found.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <regex>

#include "tests/cli/CliRunner.h"
#include "tests/cli/CueChunks.h"
#include "tests/support/CraftedJournals.h"

namespace {

namespace fs = std::filesystem;

struct Command {
    std::vector<std::string> args;  // "@" is the file, "@other" a wave file elsewhere
    int exitCode;
    const char* err;  // a pattern of what it says
};

const Command kCommands[] = {
    {{"info", "@"}, 0, "warning: .*song.wav: the journal .*/in/.song.wav.mcjournal is "},
    {{"verify", "@", "@"}, 0, "warning: .*song.wav: the journal "},
    {{"split", "@", "--at", "1", "-o", "@out"}, 0, "warning: .*song.wav: the journal "},
    {{"split", "@", "--at", "1", "--in-place"}, 1,
     "song.wav.mcjournal: is a journal that was left as it is"},
    {{"join", "--in-place", "@", "@other"}, 1,
     "song.wav.mcjournal: is a journal that was left as it is"},
};

std::vector<std::string> Words(const Command& c, const CraftedFolder& f, const TempDir& elsewhere) {
    std::vector<std::string> words;
    for (const std::string& arg : c.args)
        words.push_back(arg == "@" ? f.song : arg[0] == '@' ? elsewhere.File(arg.substr(1)) : arg);
    return words;
}

TEST(JournalTrust, NoCommandActsOnAJournalItMayNotTrust) {
    for (const CraftedCase& c : CraftedJournalCases()) {
        for (const Command& command : kCommands) {
            SCOPED_TRACE(std::string(c.name) + ": " + command.args[0] + " " + command.args.back());
            CraftedFolder f;
            c.craft(f);
            TempDir elsewhere;
            RiffBuilder().Format(1, 2, 1000, 16).DataFrames(10).WriteTo(elsewhere.File("other"));
            std::filesystem::create_directory(elsewhere.File("out"));
            const auto before = FolderSnapshot(f.dir.Path());
            const CliRun run = RunCli(Words(command, f, elsewhere));
            EXPECT_EQ(run.exitCode, command.exitCode) << run.err;
            EXPECT_TRUE(std::regex_search(run.err, std::regex(command.err))) << run.err;
            EXPECT_EQ(FolderSnapshot(f.dir.Path()), before);
        }
    }
}

// info --json tells scripts what was found, and why.
TEST(JournalTrust, InfoJsonNamesTheJournalAndWhatWasFound) {
    CraftedFolder f;
    CraftedJournalCases()[0].craft(f);
    const CliRun run = RunCli({"info", "--json", f.song});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json info = nlohmann::json::parse(run.out);
    EXPECT_EQ(info["journal"]["path"], f.journal);
    EXPECT_EQ(info["journal"]["found"], "untrusted");
    EXPECT_TRUE(info["journal"]["why"].is_string());
    EXPECT_EQ(info["frames"], 3000);
}

// A part whose name a template makes one of the program's own is refused before anything is
// written: it would be taken for a journal or a temporary, and lost with it. A cue label never
// gets that far: its leading dot is made safe, and the part keeps its name after the run.
TEST(JournalTrust, ReservedPartNamesAreRefusedOrMadeSafeBeforeAnythingIsWritten) {
    TempDir dir;
    std::vector<uint8_t> labels;
    AddLabel(labels, 1, ".song.wav.mcjournal");
    RiffBuilder()
        .Format(1, 2, 1000, 16)
        .DataFrames(3000)
        .Chunk("cue ", CueBody({{1, 1000}}))
        .Chunk("LIST", AdtlList(labels))
        .WriteTo(dir.File("song.wav"));
    const auto before = FolderSnapshot(dir.Path());
    const CliRun refused =
        RunCli({"split", "song.wav", "--at", "1", "--name", ".{stem}.wav.a1b2c3"}, dir.Path());
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_NE(refused.err.find("is a name marrowcleft keeps for its journals"), std::string::npos)
        << refused.err;
    EXPECT_EQ(FolderSnapshot(dir.Path()), before);

    const CliRun labelled = RunCli({"split", "song.wav", "--cues", "--name", "{label}"}, dir.Path());
    EXPECT_EQ(labelled.exitCode, 0) << labelled.err;
    EXPECT_TRUE(fs::is_regular_file(dir.File("_song.wav.mcjournal")));
    EXPECT_FALSE(fs::exists(dir.File(".song.wav.mcjournal")));
}

}  // namespace
