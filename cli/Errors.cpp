#include "cli/Errors.h"

#include <cstdio>
#include <string>

int Fail(int exitCode, std::string_view message) {
    const std::string line = "marrowcleft-cli: " + std::string(message) + "\n";
    std::fputs(line.c_str(), stderr);
    return exitCode;
}

int FailOn(int exitCode, std::string_view path, std::string_view message) {
    return Fail(exitCode, std::string(path) + ": " + std::string(message));
}
