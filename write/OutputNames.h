#pragma once
// The one check of the names a run is about to write, for the window, the writers and the
// command line alike: before anything is written, so that a refusal changes nothing. Reports as
// data (NameFault); each caller puts the fault into its own words. Any thread.
#include <cstddef>
#include <string>
#include <vector>

#include "write/WriteResult.h"

enum class NameFault {
    None,
    NotAFile,       // empty, or the name of a folder
    Reserved,       // the form of the program's journals and temporaries (write/ReservedNames.h)
    FolderMissing,  // its folder does not exist
    IsInput,        // one of the run's inputs, under any spelling (a link too)
    Twice,          // the name of an earlier output of the run, under any spelling
    Exists,         // something has the name (a dangling symbolic link too)
};

struct NameCheck {
    NameFault fault = NameFault::None;
    size_t output = 0;  // the output it concerns, an index into the names checked
};

// Checks `outputs` in order against `inputs` and each other, each name for every fault but
// Exists first, then, unless `replaceExisting`, that none exists. One look at the filesystem per
// name.
NameCheck CheckOutputNames(const std::vector<std::string>& outputs,
                           const std::vector<std::string>& inputs, bool replaceExisting);
// The writers' outcome of a check: Written, or the cause with the output's path.
WriteOutcome OutcomeOf(const NameCheck& check, const std::vector<std::string>& outputs);
