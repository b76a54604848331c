#pragma once
// What the user reads when a write fails: one line of English per cause the writer core gives.
#include <string>
#include <string_view>

#include "write/WriteResult.h"

// The text for `result`, to follow the file's name ("PATH: text").
const char* WriteCauseText(WriteResult result);

// Prints "marrowcleft-cli: PATH: text; afterwards" for a failed write, naming the file the
// outcome concerns (or `fallbackPath` when it names none), and returns exit code 1. `afterwards`
// says what is left when the write changed nothing; a failure after the write began says
// instead what its aftermath is (committed, complete, to be finished or undone at the next use).
int FailOnWrite(const WriteOutcome& outcome, const std::string& fallbackPath,
                std::string_view afterwards = "nothing was written");
