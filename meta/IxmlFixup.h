#pragma once
// The iXML chunk of an output: its timestamp moved with the output's first frame, every other
// byte of the document as it was.
#include <cstdint>

#include "meta/Chunk.h"

// Moves TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI/_LO (one 64-bit count of samples since midnight)
// on by `startShift` frames of the file, whose rate is `rate` (0: not known); where the document
// counts at a TIMESTAMP_SAMPLE_RATE other than that, the shift is taken to that rate. Each number
// is rewritten as decimal text of the same form (blanks around it kept, zero-padded to its width
// when it was); every other byte stays. Nothing to do when `startShift` is 0 (the first part of
// a split; a join keeps the first file's). False, with the chunk as it was, when the document
// holds no timestamp whose numbers both read, or the moved one would not fit.
bool FixIxml(Chunk& ixml, uint64_t startShift, uint32_t rate, FixupReport& report);
