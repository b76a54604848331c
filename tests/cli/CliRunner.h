#pragma once
// Runs the built marrowcleft-cli as a user does, and keeps what it printed.
#include <string>
#include <vector>

struct CliRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs the program with `args` (each passed as one argument, nothing expanded by a shell),
// in the folder `workingFolder` when not empty.
CliRun RunCli(const std::vector<std::string>& args, const std::string& workingFolder = "");

// Runs the program under strace, killed with SIGKILL (or sent `signal`) at the `nth` call of
// the system call `call` ("pwrite64", "fsync", "rename", ...). True when it ended by that signal;
// false when it ran to its end first (*run then holds its exit code).
bool RunCliKilledAt(const std::vector<std::string>& args, const std::string& call, int nth,
                    const std::string& workingFolder, CliRun* run, int signal = 9);
// Runs the program under strace with the `nth` call of `call` failing with `error` ("EIO").
CliRun RunCliFailingAt(const std::vector<std::string>& args, const std::string& call, int nth,
                       const std::string& error, const std::string& workingFolder);
