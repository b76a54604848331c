#pragma once
// The broadcast extension chunk ("bext") of an output.
#include "meta/Chunk.h"

// Moves the TimeReference (unsigned 64-bit at body byte 338, samples since midnight) on by
// `startShift` frames: the part's first frame in a split, 0 in a join (which keeps the first
// file's). Every other byte stays. Loudness fields (version 2 and later) that were measured
// (any value but 0x7FFF, which marks one not measured) stay too, and a record says that they no
// longer describe the output's samples. A body too short to hold a
// TimeReference is left as it was, with a record saying so.
void FixBext(Chunk& bext, uint64_t startShift, FixupReport& report);
