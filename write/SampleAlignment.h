#pragma once
// The samples of an output put at the offset within a filesystem block that they have in their
// input, so that the filesystem can share the input's blocks with the output (a clone) instead
// of copying them: a JUNK chunk before the data chunk takes up the difference. Pure: reads no
// file. Any thread.
#include <cstdint>

#include "write/OutputPlan.h"

// Adds the JUNK chunk before the data chunk of `draft` that puts its first sample span at the
// offset within a block of `blockBytes` it has in its input, where one can: true when the
// samples are there then (without a JUNK when they were already). False, and `draft` as it was,
// when no JUNK can do it: an odd distance, no block size, or a JUNK that makes the output need a
// ds64 that moves the samples again.
bool AlignSamples(OutputDraft& draft, uint64_t blockBytes);
