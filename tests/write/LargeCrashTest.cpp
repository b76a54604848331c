// Kills an in-place change of a file past 4 GiB at the Nth call of each system call that
// changes files, for N = 1, 2, ... until a run completes: the demotion of an RF64 file cut in
// place, the promotion through a leading JUNK, and the rewrite beside the first file of a join
// without one. After every kill and the recovery an open runs, the file is the old one or the
// finished one, and no journal or temporary file is left.
#include <gtest/gtest.h>

#include <iostream>

#include "tests/write/KilledRun.h"
#include "tests/write/LargeWave.h"
#include "tests/write/WriterTestSupport.h"
#include "write/InPlaceChange.h"
#include "write/ReservedNames.h"

namespace {

struct LargeScenario {
    const char* name;
    std::vector<LargeWave> inputs;  // in0.wav, in1.wav, ...
    std::vector<std::string> args;  // the writer's; "@" stands for the folder
    LargeWave finished;             // in0.wav once the change is complete
};

// Runs the writer under strace, killed at the nth `call`; true when it was killed.
bool RunKilled(const std::string& folder, const LargeScenario& s, const char* call, int n) {
    std::vector<std::string> command{WRITER_CLI};
    for (const std::string& arg : s.args)
        command.push_back(arg[0] == '@' ? folder + arg.substr(1) : arg);
    int exitCode = 0;
    const bool killed = RunKilledAt(command, call, n, &exitCode);
    EXPECT_TRUE(killed || exitCode == 0);
    return killed;
}

void RunScenario(const LargeScenario& s) {
    bool straceWorks = false;
    RunCommand("strace -qq -o /dev/null true", &straceWorks);
    if (!straceWorks) GTEST_SKIP() << "strace cannot trace here";
    int kills = 0;
    for (const char* call : kFileChangingCalls) {
        for (int n = 1; n < 200; ++n) {
            SCOPED_TRACE(testing::Message() << s.name << ": killed at " << call << " #" << n);
            TempDir dir;
            for (size_t i = 0; i < s.inputs.size(); ++i)
                ASSERT_TRUE(
                    WriteLargeWave(dir.File("in" + std::to_string(i) + ".wav"), s.inputs[i]));
            const std::string first = dir.File("in0.wav");
            const bool killed = RunKilled(dir.Path(), s, call, n);
            EXPECT_FALSE(RecoverInterruptedWrite(first.c_str()).Blocks());
            const std::string old = DiffersFrom(first, s.inputs[0]),
                              now = DiffersFrom(first, s.finished);
            EXPECT_TRUE(old.empty() || now.empty()) << "old: " << old << "; finished: " << now;
            for (const std::string& name : ListFolder(dir.Path()))
                EXPECT_FALSE(IsReservedName(name)) << name << " is left behind";
            if (!killed) {
                EXPECT_EQ(now, "");
                break;
            }
            ++kills;
        }
    }
    std::cout << "[ kills    ] " << s.name << ": " << kills << " kill points\n";
}

LargeWave Finished(const char* magic, Lead lead, std::vector<uint8_t> tail, uint64_t bytes,
                   std::vector<MarkedRun> runs, bool trailing) {
    return LargeWave{magic, lead, std::move(tail), bytes, std::move(runs), trailing};
}

TEST(LargeCrashSafety, DemotionOfAnRf64FileCutInPlace) {
    const LargeWave source = LargeSource("RF64", Lead::Ds64, 4 * kGiB + kGiB / 2, 1);
    const uint64_t kept = kGiB;
    // The second part is not kept: only the cut changes files.
    RunScenario({"demotion",
                 {source},
                 {"split", "@/in0.wav", "1", std::to_string(kept / kFrameBytes), "@/in0.wav", "0",
                  "@/b.wav", "1"},
                 Finished("RIFF", Lead::Junk, {}, kept, RunsOf(source, 0, kept, 0), true)});
}

TEST(LargeCrashSafety, PromotionInPlaceAndBeside) {
    const uint64_t half = 2 * kGiB + kGiB / 2;
    const LargeWave second = LargeSource("RIFF", Lead::None, half, 2);
    for (bool junk : {true, false}) {
        const LargeWave first = LargeSource("RIFF", junk ? Lead::Junk : Lead::None, half, 1, false);
        std::vector<MarkedRun> runs = first.runs, more = RunsOf(second, 0, half, half);
        runs.insert(runs.end(), more.begin(), more.end());
        RunScenario({junk ? "promotion through JUNK" : "promotion beside",
                     {first, second},
                     {"join", "@/in0.wav", "@/in0.wav", "@/in1.wav", "1"},
                     Finished("RF64", Lead::Ds64, first.leadTail, 2 * half, runs, false)});
    }
}

}  // namespace
