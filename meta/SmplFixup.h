#pragma once
// The sampler chunk ("smpl") of an output: its loops.
#include "meta/Chunk.h"

// Keeps the loops that lie wholly inside the window (dwStart from begin on, dwEnd — the loop's
// last frame — before end) and moves both ends to output frames; the others go. The loop count
// follows; the sampler header and the sampler data after the loops stay. A body shorter than its
// loop count says is left as it was, with a record saying so. A nonzero SMPTE offset stays, with a
// record when the output starts at another frame than the input.
void FixSmpl(Chunk& smpl, const FrameWindow& window, FixupReport& report);
