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
