// The command line as a user meets it: exit codes, one-line messages, and nothing written
// by a run that is refused or stops before writing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>

#include "tests/cli/CliRunner.h"
#include "tests/cli/CueChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

namespace fs = std::filesystem;

// Compressed formats as recorders and converters write them: the window refuses each.
struct Compressed {
    const char* file;
    WaveFormat format;
    const char* refusal;
};
const Compressed kCompressed[] = {
    {"alaw.wav", {6, 1, 8000, 8000, 1, 8}, "not PCM: A-law \\(tag 0x0006\\)"},
    {"ulaw.wav", {7, 1, 8000, 8000, 1, 8}, "not PCM: mu-law \\(tag 0x0007\\)"},
    {"msadpcm.wav", {2, 1, 22050, 11155, 512, 4}, "not PCM: ADPCM \\(tag 0x0002\\)"},
    {"ima.wav", {0x11, 1, 44100, 22311, 256, 4}, "not PCM: IMA ADPCM \\(tag 0x0011\\)"},
    {"mpeg.wav", {0x50, 2, 44100, 16000, 1, 0}, "not PCM: MPEG \\(tag 0x0050\\)"},
    {"mp3.wav", {0x55, 2, 44100, 16000, 1, 0}, "not PCM: MPEG layer 3 \\(tag 0x0055\\)"},
};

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
        for (const Compressed& c : kCompressed)
            RiffBuilder().FormatRaw(c.format, 20).Data(std::vector<uint8_t>(512, 1)).WriteTo(
                File(c.file));
        RiffBuilder().FormatExtensible(6, 1, 8000, 8, 8, 0).DataFrames(512).WriteTo(
            File("extalaw.wav"));
        RiffBuilder().Format(1, 2, 44100, 16).DataFrames(5000).WriteTo(File("cd.wav"));
        // SciPy's 3ch-5S-24bit-inconsistent.wav: a block align of 4 where 3 × 3 bytes are needed.
        RiffBuilder()
            .FormatRaw(WaveFormat{1, 3, 8000, 32000, 4, 24})
            .Data(std::vector<uint8_t>(400, 1))
            .WriteTo(File("inconsistent.wav"));
        std::vector<uint8_t> rifx = RiffBuilder().Format(1, 2, 1000, 16).DataFrames(10).Bytes();
        std::memcpy(rifx.data(), "RIFX", 4);
        WriteFileBytes(File("rifx.wav"), rifx);
        WriteFileBytes(File("notwave.txt"), {'h', 'e', 'l', 'l', 'o'});
        fs::create_directory(File("full"));
        WriteFileBytes(File("full/take1-02.wav"), {1});
        fs::create_directory(File("hundred"));
        WriteFileBytes(File("hundred/take1-001.wav"), {1});
        WriteFileBytes(File("hundred/Chorus.wav"), {1});
        fs::create_hard_link(File("take1.wav"), File("hard.wav"));
        mkfifo(File("pipe.wav").c_str(), 0600);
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
        {{"info", "missing.wav"}, 1, "missing.wav: does not exist\n"},
        {{"info", "full"}, 1, "full: is a folder\n"},
        {{"info", "pipe.wav"}, 1, "pipe.wav: is not a regular file \\(a pipe or a device\\)\n"},
        {{"info", "notwave.txt"}, 1, "notwave.txt: not a wave file"},
        {{"info", "rifx.wav"}, 1, "rifx.wav: big-endian RIFX is not supported\n"},
        {{"split", "rifx.wav", "--at", "1f"}, 1, "rifx.wav: big-endian RIFX is not supported\n"},
        {{"split", "missing.wav", "--at", "1"}, 1, "missing.wav: does not exist\n"},
        {{"split", "take1.wav", "--cues"}, 1, "take1.wav: has no cue points"},
        {{"split", "damaged.wav", "--at", "1f"}, 1, "damaged.wav: .*repair it first"},
        {{"split", "inconsistent.wav", "--at", "1f"},
         1,
         "inconsistent.wav: its block align is 4 where 3 channels of 24-bit samples need 9\n"},
        {{"repair", "inconsistent.wav", "-o", "x.wav"}, 1, "inconsistent.wav: its block align"},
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
        {{"join", "take1.wav", "other.wav", "-o", "x.wav"},
         1,
         "other.wav: its format differs from take1.wav's: 1 vs 2 channels; 8 vs 16 bits; "
         "block align 1 vs 4; bytes a second 1,000 vs 4,000\n"},
        {{"join", "take1.wav", "cd.wav", "-o", "x.wav"},
         1,
         "cd.wav: its format differs from take1.wav's: rate 44,100 vs 1,000; "
         "bytes a second 176,400 vs 4,000\n"},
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

// Every command refuses a format the window refuses, with the same reason, and writes nothing;
// info describes it.
TEST_F(CommandLine, EveryCommandRefusesACompressedFormat) {
    std::vector<std::pair<std::string, std::string>> files;
    for (const Compressed& c : kCompressed) files.emplace_back(c.file, c.refusal);
    files.emplace_back("extalaw.wav", "not PCM: extensible, sub-format 00000006-");
    const auto before = Snapshot();
    for (const auto& [file, refusal] : files) {
        const std::string reason = file + ": " + refusal;
        const Case cases[] = {
            {{"info", file}, 0, "", "playable   no: compressed\n"},
            {{"split", file, "--at", "40f"}, 1, reason.c_str()},
            {{"split", file, "--at", "40f", "--in-place", "--verbatim"}, 1, reason.c_str()},
            {{"join", file, file, "-o", "joined.wav"}, 1, reason.c_str()},
            {{"join", "take1.wav", file, "-o", "joined.wav"}, 1, reason.c_str()},
            {{"join", file, file, "--in-place"}, 1, reason.c_str()},
            {{"verify", file, file}, 1, reason.c_str()},
            {{"repair", file, "-o", "mended.wav"}, 1, reason.c_str()},
            {{"repair", file, "--in-place"}, 1, reason.c_str()},
        };
        for (const Case& c : cases)
            ExpectRun(RunCli(c.args, dir_->Path()), c, Joined(c.args));
    }
    EXPECT_EQ(Snapshot(), before);
}

// The name of the running program `pid`, as the kernel knows it.
std::string ProgramName(const std::string& pid) {
    std::ifstream comm("/proc/" + pid + "/comm");
    std::string name;
    std::getline(comm, name);
    return name;
}

// While a split reads a file, others read it too; while an in-place split changes it, they are
// told which marrowcleft holds it.
TEST(Sharing, ReadersMeetASplitAndAreToldWhoChangesAFileInPlace) {
    TempDir dir;
    RiffBuilder().Format(1, 2, 1000, 16).DataFrames(5000).WriteTo(dir.File("take.wav"));
    ASSERT_EQ(RunCli({"split", "take.wav", "--at", "2", "-o", "."}, dir.Path()).exitCode, 0);
    fs::create_directory(dir.File("more"));
    const auto entries = [&](const std::string& folder) {
        return std::distance(fs::directory_iterator(folder), {});
    };
    CliRun held = RunCliHeldAt(
        {"split", "take.wav", "--at", "3", "-o", "more"}, "fsync", dir.Path(),
        [&] { return entries(dir.File("more")) > 0; },
        [&] {
            const CliRun info = RunCli({"info", "take.wav"}, dir.Path());
            EXPECT_EQ(info.exitCode, 0) << info.err;
            const CliRun verify =
                RunCli({"verify", "take.wav", "take-01.wav", "take-02.wav"}, dir.Path());
            EXPECT_EQ(verify.exitCode, 0) << verify.err;
        });
    EXPECT_EQ(held.exitCode, 0) << held.err;

    // The in-place split holds the source alone from its open on, before its first sync.
    const auto heldAlone = [&] {
        const int fd = open(dir.File("take.wav").c_str(), O_RDONLY | O_CLOEXEC);
        const bool alone = fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0;
        if (fd >= 0) close(fd);
        return alone;
    };
    held = RunCliHeldAt(
        {"split", "take.wav", "--at", "1", "--in-place", "--force"}, "fsync", dir.Path(),
        heldAlone,
        [&] {
            for (const std::vector<std::string>& args :
                 {std::vector<std::string>{"info", "take.wav"},
                  std::vector<std::string>{"split", "take.wav", "--at", "1", "-o", "more"}}) {
                const CliRun run = RunCli(args, dir.Path());
                EXPECT_EQ(run.exitCode, 1) << args[0];
                std::smatch holder;
                ASSERT_TRUE(std::regex_match(
                    run.err, holder,
                    std::regex("marrowcleft-cli: take.wav: is in use by another marrowcleft "
                               "\\(pid ([0-9]+)\\)\n")))
                    << run.err;
                EXPECT_EQ(ProgramName(holder[1]), "marrowcleft-cli");
            }
        });
    EXPECT_EQ(held.exitCode, 0) << held.err;
}

// A file on a filesystem mounted read-only, or an output folder there, is named as such: the
// folder is mounted read-only over itself in a mount namespace that ends with the run.
TEST(Sharing, AReadOnlyFilesystemIsNamedAsSuch) {
    TempDir dir;
    RiffBuilder().Format(1, 2, 1000, 16).DataFrames(5000).WriteTo(dir.File("take.wav"));
    const std::string folder = "'" + dir.Path() + "'";
    const std::vector<std::string> readOnly{
        "unshare", "-m", "sh", "-c",
        "mount --bind " + folder + " " + folder + " && mount -o remount,bind,ro " + folder + " " +
            folder + " && cd " + folder + " && exec \"$0\" \"$@\""};
    if (RunCliUnder(readOnly, {"--version"}).exitCode != 0)
        GTEST_SKIP() << "no mount namespace here (needs root)";
    const Case cases[] = {
        {{"split", "take.wav", "--at", "1"}, 1, "take-01.wav: is on a read-only filesystem"},
        {{"split", "take.wav", "--at", "1", "--in-place"}, 1,
         "take.wav: is on a read-only filesystem"},
        {{"repair", "take.wav", "-o", "copy.wav"}, 1, "copy.wav: is on a read-only filesystem"},
    };
    for (const Case& c : cases)
        ExpectRun(RunCliUnder(readOnly, c.args, dir.Path()), c, Joined(c.args));
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 1);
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
