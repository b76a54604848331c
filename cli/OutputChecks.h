#pragma once
// The refusals that come before any write: an output that is a source, a reserved name, two
// outputs with one name, an output that exists.
#include <cstddef>
#include <string>
#include <vector>

// True when both paths name one existing file (device and inode), whatever the spelling:
// another path, a symlink, a hard link.
bool SameFile(const std::string& a, const std::string& b);

// The index of the first of `outputs` that names one of `earlier` (by its spelling made plain,
// or as one existing file), or outputs.size(). Each path is looked at once.
size_t FirstOfEarlier(const std::vector<std::string>& outputs,
                      const std::vector<std::string>& earlier);

// Checks the new files a command is about to write against each other and its sources, as the
// writers check them (write/OutputNames.h): refuses (exit 1, one line) an output that is a
// source by identity, even with `force`; an output whose name has the form of a journal or a
// temporary; two outputs with one name; a folder, or a name in a folder that does not exist;
// and, without `force`, an output that exists (a dangling symlink counts). Returns 0 when all
// may be written.
int CheckOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& sources,
                 bool force);
