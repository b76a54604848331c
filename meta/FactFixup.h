#pragma once
// The fact chunk of an output.
#include "meta/Chunk.h"

// Sets dwSampleLength (body bytes 0–3) to the output's frames, or to 0xFFFFFFFF when the output
// is RF64, whose ds64 chunk holds the count (the writer sets that one with the sizes). Bytes
// after the field stay. A body under 4 bytes is left as it was, with a record saying so.
void FixFact(Chunk& fact, uint64_t outputFrames, bool rf64, FixupReport& report);
