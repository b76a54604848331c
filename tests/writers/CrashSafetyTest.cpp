// Kills a writer at the Nth call of each system call that changes files, for N = 1, 2, ... until
// a run completes, and checks after every kill that each byte the result needs is still on disk
// in some file of the folder (the source, an output or a temporary file), and that a file under
// an output's name is either the old one or the finished one.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <map>

#include "tests/writers/WriterTestSupport.h"

namespace {

struct Scenario {
    const char* name;
    // Files to create before each run, by name.
    std::map<std::string, std::vector<uint8_t>> files;
    // The writer's arguments; "@" stands for the folder.
    std::vector<std::string> args;
    // Byte runs that must exist in some file after any kill.
    std::vector<std::vector<uint8_t>> needed;
    // Files whose content must always be one of these (an empty alternative: absent).
    std::map<std::string, std::vector<std::vector<uint8_t>>> wholeOrOld;
    // The folder after a complete run.
    std::map<std::string, std::vector<uint8_t>> result;
};

// Runs the writer under strace; true when it was killed, false when it ran to its end.
bool RunKilledAt(const std::string& folder, const Scenario& s, const char* call, int n, int* rc) {
    std::vector<std::string> words = {
        "strace",
        "-f",
        "-qq",
        "-o",
        "/dev/null",
        std::string("-e") + "trace=" + call,
        std::string("-e") + "inject=" + call + ":signal=SIGKILL:when=" + std::to_string(n),
        WRITER_CLI};
    for (const std::string& arg : s.args)
        words.push_back(arg == "@" ? folder : arg[0] == '@' ? folder + arg.substr(1) : arg);
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execvp("strace", argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    *rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 137);
}

std::map<std::string, std::vector<uint8_t>> ReadFolder(const std::string& folder) {
    std::map<std::string, std::vector<uint8_t>> files;
    for (const std::string& name : ListFolder(folder))
        files[name] = ReadFileBytes(folder + "/" + name);
    return files;
}

void CheckAfterKill(const std::string& folder, const Scenario& s) {
    const auto files = ReadFolder(folder);
    for (size_t i = 0; i < s.needed.size(); ++i) {
        bool found = false;
        for (const auto& [name, bytes] : files) found = found || Contains(bytes, s.needed[i]);
        EXPECT_TRUE(found) << "needed run " << i << " is nowhere on disk";
    }
    for (const auto& [name, alternatives] : s.wholeOrOld) {
        const auto it = files.find(name);
        const std::vector<uint8_t> now = it == files.end() ? std::vector<uint8_t>{} : it->second;
        bool matches = false;
        for (const auto& alternative : alternatives) matches = matches || now == alternative;
        EXPECT_TRUE(matches) << name << " is neither the old file nor the finished one";
    }
}

void RunScenario(const Scenario& s) {
    bool straceWorks = false;
    RunCommand("strace -qq -o /dev/null true", &straceWorks);
    if (!straceWorks) GTEST_SKIP() << "strace cannot trace here";
    for (const char* call : {"pwrite64", "fsync", "ftruncate", "fallocate", "rename", "unlink"}) {
        for (int n = 1; n < 40; ++n) {
            SCOPED_TRACE(testing::Message() << s.name << ": killed at " << call << " #" << n);
            TempDir dir;
            for (const auto& [name, bytes] : s.files)
                ASSERT_TRUE(WriteFileBytes(dir.File(name), bytes));
            int rc = 0;
            if (!RunKilledAt(dir.Path(), s, call, n, &rc)) {
                ASSERT_EQ(rc, 0);
                EXPECT_TRUE(ReadFolder(dir.Path()) == s.result);
                break;
            }
            CheckAfterKill(dir.Path(), s);
        }
    }
}

// The header bytes but for the two size fields, which a crash may leave either way.
std::vector<std::vector<uint8_t>> HeaderRuns(const std::vector<uint8_t>& file, size_t dataOffset) {
    return {Slice(file, 0, 4), Slice(file, 8, dataOffset - 4)};
}

struct Runs {
    std::vector<std::vector<uint8_t>> runs;
    Runs& Add(std::vector<std::vector<uint8_t>> more) {
        runs.insert(runs.end(), more.begin(), more.end());
        return *this;
    }
};

uint32_t DataOffsetOf(const std::vector<uint8_t>& file) {
    WaveFormat format;
    uint32_t dataSize = 0, dataOffset = 0;
    ReadWaveLayoutFromMemory(file.data(), file.size(), &format, &dataSize, &dataOffset);
    return dataOffset;
}

const WaveShape kStereo{2, 16, true, 1};

TEST(WriterCrashSafety, InPlaceDivideKeepingBothParts) {
    const SourceWave source = MakeSource(kStereo, 2000, 0, 11);
    const auto bytes = source.Bytes();
    const uint32_t d = 1200, offset = DataOffsetOf(bytes);
    const auto trailing = Slice(bytes, offset + source.samples.size(), bytes.size());
    Scenario s{
        "in-place divide",
        {{"src.wav", bytes}, {"a.wav", {'o', 'l', 'd'}}},
        {"split", "@/src.wav", "1", std::to_string(d), "@/a.wav", "0", "@/b.wav", "0"},
        Runs()
            .Add(HeaderRuns(bytes, offset))
            .Add({Slice(source.samples, 0, d * 4), Slice(source.samples, d * 4, 8000), trailing})
            .runs,
        {{"b.wav", {{}, source.Part(d, 2000)}}},
        {{"a.wav", source.Part(0, d)}, {"b.wav", source.Part(d, 2000)}}};
    RunScenario(s);
}

// The divide falls a few bytes before the end, so the trailing bytes move onto their own place.
TEST(WriterCrashSafety, InPlaceDivideMovingTrailingBytesOntoThemselves) {
    const SourceWave source = MakeSource(kStereo, 300, 3, 12);
    const auto bytes = source.Bytes();
    const uint32_t offset = DataOffsetOf(bytes);
    const auto trailing = Slice(bytes, offset + source.samples.size(), bytes.size());
    Scenario s{
        "in-place divide over the trailing bytes",
        {{"src.wav", bytes}},
        {"split", "@/src.wav", "1", "300", "@/src.wav", "0", "@/b.wav", "1"},
        Runs().Add(HeaderRuns(bytes, offset)).Add({Slice(source.samples, 0, 1200), trailing}).runs,
        {},
        {{"src.wav", source.Part(0, 300)}}};
    RunScenario(s);
}

TEST(WriterCrashSafety, InPlaceJoin) {
    for (uint32_t frames2 : {700u, 2u}) {  // 2 frames: fewer bytes than the trailing chunks
        const SourceWave one = MakeSource(kStereo, 500, 0, 13);
        const SourceWave two = MakeSource({2, 16, true, 2}, frames2, 0, 14);
        const auto first = one.Bytes();
        const uint32_t offset = DataOffsetOf(first);
        const auto trailing = Slice(first, offset + one.samples.size(), first.size());
        Scenario s{
            frames2 > 2 ? "in-place join" : "in-place join over the trailing bytes",
            {{"first.wav", first}, {"second.wav", two.Bytes()}},
            {"join", "@/out.wav", "@/first.wav", "@/second.wav", "1"},
            Runs().Add(HeaderRuns(first, offset)).Add({one.samples, two.samples, trailing}).runs,
            {},
            {{"first.wav", one.Around(Concat(one.samples, two.samples))},
             {"second.wav", two.Bytes()}}};
        RunScenario(s);
    }
}

// Fresh outputs appear whole or not at all; an older file of the name stays until replaced.
TEST(WriterCrashSafety, FreshOutputsReplaceOlderFilesWhole) {
    const SourceWave one = MakeSource(kStereo, 400, 0, 15);
    const SourceWave two = MakeSource({2, 16, true, 2}, 300, 0, 16);
    const std::vector<uint8_t> old = {'o', 'l', 'd'};
    const auto joined = one.Around(Concat(one.samples, two.samples));
    RunScenario({"normal join",
                 {{"first.wav", one.Bytes()}, {"second.wav", two.Bytes()}, {"out.wav", old}},
                 {"join", "@/out.wav", "@/first.wav", "@/second.wav", "0"},
                 {},
                 {{"out.wav", {old, joined}}, {"first.wav", {one.Bytes()}}},
                 {{"first.wav", one.Bytes()}, {"second.wav", two.Bytes()}, {"out.wav", joined}}});
    RunScenario(
        {"normal divide",
         {{"src.wav", one.Bytes()}, {"a.wav", old}, {"b.wav", old}},
         {"split", "@/src.wav", "0", "100", "@/a.wav", "0", "@/b.wav", "0"},
         {},
         {{"a.wav", {old, one.Part(0, 100)}},
          {"b.wav", {old, one.Part(100, 400)}},
          {"src.wav", {one.Bytes()}}},
         {{"src.wav", one.Bytes()}, {"a.wav", one.Part(0, 100)}, {"b.wav", one.Part(100, 400)}}});
}

}  // namespace
