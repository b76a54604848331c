// SIGTERM, SIGINT and SIGHUP at each system call that changes files, during a split, a join, an
// in-place join of three, an in-place split and in-place repairs: the program ends by the signal
// (or finishes first), and with no recovery at all the folder holds either what it held or what
// a complete run leaves, with no journal or temporary file.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>

#include "tests/cli/CliRunner.h"
#include "tests/support/RiffBuilder.h"
#include "write/ReservedNames.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using Folder = std::map<std::string, Bytes>;

Bytes Take(uint32_t frames, uint32_t seed, uint32_t listBytes = 4) {
    RiffBuilder file;
    file.Chunk("LIST", Bytes(listBytes, 'i')).Format(1, 2, 1000, 16);
    return file.Data(SeededBytes(seed, frames * 4)).Chunk("LIST", {'I', 'N', 'F', 'O'}).Bytes();
}

// A recording cut short: its data size says 0.
Bytes Unfinished(uint32_t listBytes) {
    Bytes bytes = Take(2001, 5, listBytes);
    const size_t sizeField = 12 + 8 + listBytes + 24 + 4;
    std::fill(bytes.begin() + sizeField, bytes.begin() + sizeField + 4, 0);
    bytes.resize(bytes.size() - 12);  // no chunk after the samples: the recorder never wrote it
    return bytes;
}

Folder ReadFolder(const std::string& path) {
    Folder files;
    for (const auto& entry : fs::directory_iterator(path))
        files[entry.path().filename().string()] = ReadFileBytes(entry.path().string());
    return files;
}

Folder RunIn(const std::vector<std::string>& args, const Folder& start, const char* call, int nth,
             int signal, bool* ended, CliRun* run) {
    TempDir dir;
    for (const auto& [name, bytes] : start) WriteFileBytes(dir.File(name), bytes);
    *ended = call ? RunCliKilledAt(args, call, nth, dir.Path(), run, signal)
                  : (*run = RunCli(args, dir.Path()), false);
    return ReadFolder(dir.Path());
}

void SignalEverywhere(const std::vector<std::string>& args, const Folder& start) {
    bool ended = false;
    CliRun run;
    const Folder done = RunIn(args, start, nullptr, 0, 0, &ended, &run);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ASSERT_NE(done, start);
    const int signals[] = {SIGTERM, SIGINT, SIGHUP};
    int endings = 0;
    for (const char* call : {"pwrite64", "fsync", "link", "linkat", "rename", "unlink", "ftruncate"}) {
        ended = true;
        for (int nth = 1; ended && nth < 200; ++nth) {
            const int signal = signals[nth % 3];
            SCOPED_TRACE(std::string(call) + " " + std::to_string(nth) + ", signal " +
                         std::to_string(signal));
            const Folder after = RunIn(args, start, call, nth, signal, &ended, &run);
            for (const auto& [name, bytes] : after)
                EXPECT_FALSE(IsReservedName(name)) << name << " outlived the run";
            if (!ended) {
                EXPECT_EQ(run.exitCode, 0) << run.err;
            } else if (!run.err.empty()) {
                EXPECT_NE(run.err.find("interrupted by a signal"), std::string::npos) << run.err;
            }
            EXPECT_TRUE(after == start || after == done) << "neither as it was nor finished";
            endings += ended;
        }
    }
    EXPECT_GT(endings, 0);
}

TEST(Signals, EndTheRunWithNothingLeftOver) {
    const Folder take = {{"take.wav", Take(3000, 1)}};
    SignalEverywhere({"split", "take.wav", "--at", "1,2"}, take);
    SignalEverywhere({"split", "take.wav", "--at", "1", "--in-place"}, take);
    const Folder parts = {{"a.wav", Take(1000, 2)}, {"b.wav", Take(1, 3)}, {"c.wav", Take(900, 4)}};
    SignalEverywhere({"join", "a.wav", "b.wav", "c.wav", "-o", "abc.wav"}, parts);
    SignalEverywhere({"join", "--in-place", "a.wav", "b.wav", "c.wav"}, parts);
    // The sizes within one page of the header, and past it (the journaled repair).
    SignalEverywhere({"repair", "take.wav", "--in-place"}, {{"take.wav", Unfinished(4)}});
    SignalEverywhere({"repair", "take.wav", "--in-place"}, {{"take.wav", Unfinished(5000)}});
    SignalEverywhere({"repair", "take.wav", "-o", "mended.wav"}, {{"take.wav", Unfinished(4)}});
}

}  // namespace
