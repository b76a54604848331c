// Kills a writer at the Nth call of each system call that changes files, for N = 1, 2, ... until
// a run completes. After every kill: each byte the result needs is still on disk in some file of
// the folder (the source, an output, a temporary file or the journal); then the inputs are
// recovered as an open would recover them, and every file the user named is either the old one
// or the finished one, and no journal or temporary file is left; then, while the changed file is
// still the old one, the same operation is run again, and the folder must hold exactly the
// finished files.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>
#include <map>

#include "tests/write/KilledRun.h"
#include "tests/write/WriterTestSupport.h"
#include "write/InPlaceChange.h"
#include "write/ReservedNames.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Folder = std::map<std::string, Bytes>;

struct Scenario {
    const char* name;
    // Files to create before each run, by name.
    Folder files;
    // The writer's arguments; "@" stands for the folder.
    std::vector<std::string> args;
    // Byte runs that must exist in some file after any kill.
    std::vector<Bytes> needed;
    // Files whose content must always be one of these once the inputs are recovered (an empty
    // alternative: absent).
    std::map<std::string, std::vector<Bytes>> wholeOrOld;
    // The visible files after a complete run.
    Folder result;
    // The inputs, recovered after a kill; the first is the one a retry waits on.
    std::vector<std::string> inputs;
};

// Runs the writer, under strace when `call` is set; true when it was killed.
bool RunWriter(const std::string& folder, const Scenario& s, const char* call, int n, int* rc) {
    std::vector<std::string> command{WRITER_CLI};
    for (const std::string& arg : s.args)
        command.push_back(arg == "@" ? folder : arg[0] == '@' ? folder + arg.substr(1) : arg);
    return RunKilledAt(command, call, n, rc);
}

Folder ReadFolder(const std::string& folder, bool hiddenToo) {
    Folder files;
    for (const std::string& name : ListFolder(folder)) {
        if (hiddenToo || name[0] != '.') files[name] = ReadFileBytes(folder + "/" + name);
    }
    return files;
}

void CheckNeededRuns(const std::string& folder, const Scenario& s) {
    const Folder files = ReadFolder(folder, true);
    for (size_t i = 0; i < s.needed.size(); ++i) {
        bool found = false;
        for (const auto& [name, bytes] : files) found = found || Contains(bytes, s.needed[i]);
        EXPECT_TRUE(found) << "needed run " << i << " is nowhere on disk";
    }
}

void CheckWholeOrOld(const std::string& folder, const Scenario& s) {
    const Folder files = ReadFolder(folder, false);
    for (const auto& [name, alternatives] : s.wholeOrOld) {
        const auto it = files.find(name);
        const Bytes now = it == files.end() ? Bytes{} : it->second;
        bool matches = false;
        for (const auto& alternative : alternatives) matches = matches || now == alternative;
        EXPECT_TRUE(matches) << name << " is neither the old file nor the finished one";
    }
}

// Recovers, checks, retries while the operation has not happened, and checks the end result.
void RecoverAndRetry(const std::string& folder, const Scenario& s) {
    for (const std::string& input : s.inputs)
        EXPECT_FALSE(RecoverInterruptedWrite((folder + "/" + input).c_str()).Blocks());
    CheckWholeOrOld(folder, s);
    for (const std::string& name : ListFolder(folder))
        EXPECT_FALSE(IsReservedName(name)) << name << " is left after the recovery";
    const std::string& waited = s.inputs.front();
    if (ReadFileBytes(folder + "/" + waited) == s.files.at(waited) &&
        ReadFolder(folder, false) != s.result) {
        int rc = 0;
        EXPECT_FALSE(RunWriter(folder, s, nullptr, 0, &rc));
        EXPECT_EQ(rc, 0) << "the retry failed";
    }
    EXPECT_TRUE(ReadFolder(folder, false) == s.result) << "the retry did not finish the work";
    for (const std::string& name : ListFolder(folder))
        EXPECT_FALSE(IsReservedName(name)) << name << " is left behind";
}

void RunScenario(const Scenario& s) {
    bool straceWorks = false;
    RunCommand("strace -qq -o /dev/null true", &straceWorks);
    if (!straceWorks) GTEST_SKIP() << "strace cannot trace here";
    int kills = 0;
    for (const char* call : kFileChangingCalls) {
        for (int n = 1; n < 400; ++n) {
            SCOPED_TRACE(testing::Message() << s.name << ": killed at " << call << " #" << n);
            TempDir dir;
            for (const auto& [name, bytes] : s.files)
                ASSERT_TRUE(WriteFileBytes(dir.File(name), bytes));
            int rc = 0;
            if (!RunWriter(dir.Path(), s, call, n, &rc)) {
                ASSERT_EQ(rc, 0);
                EXPECT_TRUE(ReadFolder(dir.Path(), true) == s.result);
                break;
            }
            ++kills;
            CheckNeededRuns(dir.Path(), s);
            RecoverAndRetry(dir.Path(), s);
        }
    }
    std::cout << "[ kills    ] " << s.name << ": " << kills << " kill points\n";
}

uint32_t DataOffsetOf(const Bytes& file) {
    WaveFormat format;
    uint32_t dataSize = 0, dataOffset = 0;
    ReadWaveLayoutFromMemory(file.data(), file.size(), &format, &dataSize, &dataOffset);
    return dataOffset;
}

// The runs every result needs of a source: its header but for the two size fields (which a
// crash may leave either way), the chunks after its samples (past the pad byte of odd samples)
// and the frames [from, to) of each part the user keeps.
std::vector<Bytes> RunsOf(const SourceWave& source,
                          const std::vector<std::pair<uint32_t, uint32_t>>& keptFrames) {
    const Bytes bytes = source.Bytes();
    const uint32_t offset = DataOffsetOf(bytes);
    const size_t samples = source.samples.size();
    std::vector<Bytes> runs = {Slice(bytes, 0, 4), Slice(bytes, 8, offset - 4),
                               Slice(bytes, offset + samples + samples % 2, bytes.size())};
    for (const auto& [from, to] : keptFrames)
        runs.push_back(
            Slice(source.samples, size_t{from} * source.align, size_t{to} * source.align));
    return runs;
}

const WaveShape kStereo{2, 16, true, 1};
const WaveShape kMono8{1, 8, true, 3};
const WaveShape kMono24{1, 24, true, 4};
const Bytes kOld = {'o', 'l', 'd'};

std::vector<std::string> SplitArgs(int overwrite, uint32_t d, const char* first, int discardFirst,
                                   const char* second, int discardSecond) {
    return {"split",
            "@/src.wav",
            std::to_string(overwrite),
            std::to_string(d),
            std::string("@/") + first,
            std::to_string(discardFirst),
            std::string("@/") + second,
            std::to_string(discardSecond)};
}

TEST(WriterCrashSafety, InPlaceDivide) {
    const SourceWave stereo = MakeSource(kStereo, 2000, 0, 11);
    const SourceWave mono8 = MakeSource(kMono8, 1001, 0, 17);  // odd data, odd first part
    const SourceWave ragged = MakeSource(kStereo, 300, 3, 12);
    const SourceWave mono24 = MakeSource(kMono24, 301, 0, 18);
    const uint32_t d = 1200;
    const Scenario scenarios[] = {
        {"in-place divide renamed over an older file",
         {{"src.wav", stereo.Bytes()}, {"a.wav", kOld}},
         SplitArgs(1, d, "a.wav", 0, "b.wav", 0),
         RunsOf(stereo, {{0, d}, {d, 2000}}),
         {{"a.wav", {kOld, stereo.Part(0, d)}},
          {"b.wav", {{}, stereo.Part(d, 2000)}},
          {"src.wav", {stereo.Bytes(), {}}}},
         {{"a.wav", stereo.Part(0, d)}, {"b.wav", stereo.Part(d, 2000)}},
         {"src.wav"}},
        {"in-place divide of 8-bit mono at an odd frame",
         {{"src.wav", mono8.Bytes()}},
         SplitArgs(1, 333, "src.wav", 0, "b.wav", 0),
         RunsOf(mono8, {{0, 333}, {333, 1001}}),
         {{"src.wav", {mono8.Bytes(), mono8.Part(0, 333)}}, {"b.wav", {{}, mono8.Part(333, 1001)}}},
         {{"src.wav", mono8.Part(0, 333)}, {"b.wav", mono8.Part(333, 1001)}},
         {"src.wav"}},
        // The divide falls a few bytes before the end: the trailing bytes move onto themselves.
        {"in-place divide over the trailing bytes",
         {{"src.wav", ragged.Bytes()}},
         SplitArgs(1, 300, "src.wav", 0, "b.wav", 1),
         RunsOf(ragged, {{0, 300}}),
         {{"src.wav", {ragged.Bytes(), ragged.Part(0, 300)}}},
         {{"src.wav", ragged.Part(0, 300)}},
         {"src.wav"}},
        {"in-place divide of 24-bit mono, last frame off",
         {{"src.wav", mono24.Bytes()}},
         SplitArgs(1, 300, "src.wav", 0, "b.wav", 1),
         RunsOf(mono24, {{0, 300}}),
         {{"src.wav", {mono24.Bytes(), mono24.Part(0, 300)}}},
         {{"src.wav", mono24.Part(0, 300)}},
         {"src.wav"}},
        {"in-place divide keeping only the second part",
         {{"src.wav", mono8.Bytes()}},
         SplitArgs(1, 500, "src.wav", 1, "b.wav", 0),
         RunsOf(mono8, {{500, 1001}}),
         {{"src.wav", {mono8.Bytes(), {}}}, {"b.wav", {{}, mono8.Part(500, 1001)}}},
         {{"b.wav", mono8.Part(500, 1001)}},
         {"src.wav"}},
    };
    for (const Scenario& s : scenarios) RunScenario(s);
}

TEST(WriterCrashSafety, InPlaceJoin) {
    const struct {
        const char* name;
        WaveShape shape;
        uint32_t frames1, frames2;
        const char* output;
    } cases[] = {
        {"in-place join", kStereo, 500, 700, "first.wav"},
        // Fewer sample bytes than the trailing chunks: they move onto themselves.
        {"in-place join over the trailing bytes", kStereo, 500, 2, "first.wav"},
        {"in-place join of odd 8-bit mono", kMono8, 501, 300, "first.wav"},
        {"in-place join renamed over an older file", kMono24, 101, 50, "out.wav"},
    };
    for (const auto& c : cases) {
        const SourceWave one = MakeSource(c.shape, c.frames1, 0, 13);
        WaveShape otherShape = c.shape;
        otherShape.tag = 2;
        const SourceWave two = MakeSource(otherShape, c.frames2, 0, 14);
        const Bytes first = one.Bytes(), joined = one.Around(Concat(one.samples, two.samples));
        const bool renamed = std::string(c.output) != "first.wav";
        Scenario s{c.name,
                   {{"first.wav", first}, {"second.wav", two.Bytes()}, {"out.wav", kOld}},
                   {"join", std::string("@/") + c.output, "@/first.wav", "@/second.wav", "1"},
                   RunsOf(one, {{0, one.Frames()}}),
                   {{"first.wav", {first, renamed ? Bytes{} : joined}},
                    {"out.wav", {kOld, renamed ? joined : kOld}},
                    {"second.wav", {two.Bytes()}}},
                   {{renamed ? "out.wav" : "first.wav", joined}, {"second.wav", two.Bytes()}},
                   {"first.wav", "second.wav"}};
        s.needed.push_back(two.samples);
        if (!renamed) s.result["out.wav"] = kOld;
        RunScenario(s);
    }
}

// Fresh outputs appear whole or not at all; an older file of the name stays until replaced.
TEST(WriterCrashSafety, FreshOutputsReplaceOlderFilesWhole) {
    const SourceWave one = MakeSource(kMono8, 401, 0, 15);
    const SourceWave two = MakeSource({1, 8, true, 2}, 300, 0, 16);
    const auto joined = one.Around(Concat(one.samples, two.samples));
    RunScenario({"normal join",
                 {{"first.wav", one.Bytes()}, {"second.wav", two.Bytes()}, {"out.wav", kOld}},
                 {"join", "@/out.wav", "@/first.wav", "@/second.wav", "0"},
                 {},
                 {{"out.wav", {kOld, joined}}, {"first.wav", {one.Bytes()}}},
                 {{"first.wav", one.Bytes()}, {"second.wav", two.Bytes()}, {"out.wav", joined}},
                 {"first.wav", "second.wav"}});
    RunScenario(
        {"normal divide",
         {{"src.wav", one.Bytes()}, {"a.wav", kOld}, {"b.wav", kOld}},
         SplitArgs(0, 101, "a.wav", 0, "b.wav", 0),
         {},
         {{"a.wav", {kOld, one.Part(0, 101)}},
          {"b.wav", {kOld, one.Part(101, 401)}},
          {"src.wav", {one.Bytes()}}},
         {{"src.wav", one.Bytes()}, {"a.wav", one.Part(0, 101)}, {"b.wav", one.Part(101, 401)}},
         {"src.wav"}});
}

}  // namespace
