#pragma once
// Runs the built marrowcleft-cli as a user does, and keeps what it printed.
#include <functional>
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
// The same with `input` on its standard input.
CliRun RunCliWithInput(const std::vector<std::string>& args, const std::string& workingFolder,
                       const std::string& input);

// Runs the program as the last words of `wrapper` (a command that runs its last words as a
// program: {"unshare", "-m", "sh", "-c", "…; exec \"$0\" \"$@\""}).
CliRun RunCliUnder(const std::vector<std::string>& wrapper, const std::vector<std::string>& args,
                   const std::string& workingFolder = "");

// Runs the program under strace, killed with SIGKILL (or sent `signal`) at the `nth` call of
// the system call `call` ("pwrite64", "fsync", "rename", ...). True when it ended by that signal;
// false when it ran to its end first (*run then holds its exit code).
bool RunCliKilledAt(const std::vector<std::string>& args, const std::string& call, int nth,
                    const std::string& workingFolder, CliRun* run, int signal = 9);
// Runs the program under strace with the `nth` call of `call` failing with `error` ("EIO").
CliRun RunCliFailingAt(const std::vector<std::string>& args, const std::string& call, int nth,
                       const std::string& error, const std::string& workingFolder);

// Runs the program under strace with its first `call` held back for 2 s, and runs `meanwhile`
// as soon as `reached()` says the run has got far enough (looked at every 10 ms, for at most
// 10 s): the other program a user starts while this one works. Returns the held run.
CliRun RunCliHeldAt(const std::vector<std::string>& args, const std::string& call,
                    const std::string& workingFolder, const std::function<bool()>& reached,
                    const std::function<void()>& meanwhile);
