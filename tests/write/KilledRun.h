#pragma once
// Runs a writer in a process of its own, killed by strace at a chosen system call, for the
// crash sweeps.
#include <string>
#include <vector>

// The system calls that change files: a sweep kills a writer at each of them in turn.
inline const char* const kFileChangingCalls[] = {"pwrite64", "fsync", "ftruncate", "fallocate",
                                                 "rename",   "unlink", "link",  "linkat"};

// Runs `command` (the program, then its arguments); when `call` is set, under strace with a
// SIGKILL injected at the nth such call. True when it was killed; *exitCode gets the exit code,
// -1 after a signal.
bool RunKilledAt(const std::vector<std::string>& command, const char* call, int n, int* exitCode);
