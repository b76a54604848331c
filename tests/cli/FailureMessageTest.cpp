// A sync that fails with EIO or ENOSPC, or a rename with EIO, at each point of a split, a join,
// an in-place split, an in-place join of three and the repairs: every message says what is true
// of the files on disk. "Nothing was written" (or "as it was") only when the folder is exactly as
// it was; "complete" only when every output is there; and when the message names a file whose
// next use finishes or undoes the change, using it does so, leaving no journal or temporary.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "tests/cli/CliRunner.h"
#include "tests/support/RiffBuilder.h"
#include "write/ReservedNames.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Folder = std::map<std::string, Bytes>;

Bytes Take(uint32_t frames, uint32_t seed) {
    return RiffBuilder()
        .Format(1, 2, 1000, 16)
        .Data(SeededBytes(seed, frames * 4))
        .Chunk("LIST", {'I', 'N', 'F', 'O'})
        .Bytes();
}

Bytes Unfinished() {
    Bytes bytes = Take(2001, 5);
    std::fill(bytes.begin() + 40, bytes.begin() + 44, 0);
    return bytes;
}

// Every entry of the folder, hidden ones too; `visible` leaves out the program's own names.
Folder ReadFolder(const std::string& path, bool visible = false) {
    Folder files;
    for (const auto& entry : fs::directory_iterator(path)) {
        const std::string name = entry.path().filename().string();
        if (!visible || !IsReservedName(name)) files[name] = ReadFileBytes(entry.path().string());
    }
    return files;
}

std::string Names(const Folder& folder) {
    std::string names;
    for (const auto& [name, bytes] : folder) names += " " + name;
    return names;
}

struct Injected {
    const char* call;
    const char* error;
};

// Checks the message of one failed run against the folder, and follows what it promises.
void CheckMessage(const std::string& dir, const CliRun& run, const Folder& start,
                  const Folder& done) {
    const Folder now = ReadFolder(dir, true);
    std::smatch named;
    const bool promises =
        std::regex_search(run.err, named, std::regex("marrowcleft-cli info ([^)]*)\\)"));
    if (std::regex_search(run.err, std::regex("nothing was written|as it was|reads as before")) &&
        !promises) {
        EXPECT_TRUE(ReadFolder(dir) == start) << "said to be as it was:" << Names(ReadFolder(dir));
        return;
    }
    if (run.err.find("the change is complete") != std::string::npos) {
        EXPECT_TRUE(now == done) << "said to be complete:" << Names(ReadFolder(dir));
    } else {
        ASSERT_TRUE(promises) << run.err;
    }
    if (promises) {
        EXPECT_EQ(RunCli({"info", named[1].str()}, dir).exitCode, 0);
    }
    const Folder after = ReadFolder(dir);
    const bool committed = run.err.find("committed") != std::string::npos;
    const bool putBack = run.err.find("puts it back") != std::string::npos;
    EXPECT_TRUE(committed ? after == done
                : putBack ? after == start
                          : after == done || after == start)
        << "not what the message promised:" << Names(after) << "\n" << run.err;
}

void FailEverywhere(const std::vector<std::string>& args, const Folder& start) {
    Folder done;
    {
        TempDir dir;
        for (const auto& [name, bytes] : start) WriteFileBytes(dir.File(name), bytes);
        ASSERT_EQ(RunCli(args, dir.Path()).exitCode, 0);
        done = ReadFolder(dir.Path());
    }
    for (const Injected& injected :
         {Injected{"fsync", "EIO"}, Injected{"fsync", "ENOSPC"}, Injected{"rename", "EIO"}}) {
        for (int nth = 1; nth < 100; ++nth) {
            SCOPED_TRACE(std::string(injected.call) + " " + injected.error + " " +
                         std::to_string(nth));
            TempDir dir;
            for (const auto& [name, bytes] : start) WriteFileBytes(dir.File(name), bytes);
            const CliRun run =
                RunCliFailingAt(args, injected.call, nth, injected.error, dir.Path());
            if (run.exitCode == 0) {
                EXPECT_TRUE(ReadFolder(dir.Path()) == done) << Names(ReadFolder(dir.Path()));
                break;
            }
            EXPECT_EQ(run.exitCode, 1) << run.err;
            CheckMessage(dir.Path(), run, start, done);
        }
    }
}

TEST(FailureMessages, SayWhatIsOnDisk) {
    const Folder take = {{"take.wav", Take(3000, 1)}};
    FailEverywhere({"split", "take.wav", "--at", "1,2", "--quiet"}, take);
    FailEverywhere({"split", "take.wav", "--at", "1", "--in-place", "--quiet"}, take);
    const Folder parts = {{"a.wav", Take(1000, 2)}, {"b.wav", Take(1, 3)}, {"c.wav", Take(900, 4)}};
    FailEverywhere({"join", "a.wav", "b.wav", "c.wav", "-o", "abc.wav", "--quiet"}, parts);
    FailEverywhere({"join", "--in-place", "a.wav", "b.wav", "c.wav", "--quiet"}, parts);
    FailEverywhere({"repair", "take.wav", "--in-place"}, {{"take.wav", Unfinished()}});
    FailEverywhere({"repair", "take.wav", "-o", "mended.wav"}, {{"take.wav", Unfinished()}});
}

}  // namespace
