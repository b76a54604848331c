#pragma once
// The metadata fix-ups (meta/MetaFixups.h) as edits of an output's draft: an unchanged chunk
// stays a span of its input, a changed one is written as literal bytes where it lies, one taken
// out leaves no bytes, one added goes after the last chunk; a change of size moves what follows
// it. Pure: reads no file. Any thread.
#include <vector>

#include "meta/MetaFixups.h"
#include "write/InputChunks.h"
#include "write/OutputPlan.h"

// Edits `draft` (whose input 0 has `input` as its chunks) so that its chunks are `fixed`, and
// notes where the MD5 bodies to fill lie.
void EditChunks(OutputDraft& draft, const InputChunks& input, const FixedChunks& fixed);

// The chunks of the join of `inputs` in order, for 64-bit sizes when `wide`: the first one's,
// with the cue points and their entries of every input. The report tells a value that several
// steps of the join changed once, from its first value to its last.
FixedChunks FixJoinedChunks(const std::vector<InputFacts>& inputs,
                            const std::vector<InputChunks>& chunks, bool wide);
