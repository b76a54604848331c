#pragma once
// How the command line ends: exit codes and the one-line messages on stderr.
#include <string_view>

constexpr int kExitOk = 0;
constexpr int kExitFailure = 1;  // refused, I/O, verification
constexpr int kExitUsage = 2;    // unknown option, bad point, points out of order

// Prints "marrowcleft-cli: " and `message` as one line on stderr; returns `exitCode`.
int Fail(int exitCode, std::string_view message);
// The same for a message about one file: "marrowcleft-cli: PATH: message".
int FailOn(int exitCode, std::string_view path, std::string_view message);
