#pragma once
// Text chunks that may hold a timecode (XMP in "_PMX", and an iXML whose timestamp FixIxml
// cannot move): kept byte for byte, since rewriting a producer's XML is not ours to do, but the
// report says when one no longer fits.
#include "meta/Chunk.h"

// When `startShift` (frames between the input's start and the output's) is not 0 and the
// chunk carries a timecode — iXML TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI/LO, BWF_TIME_REFERENCE_…
// or TIMECODE_… elements; XMP xmpDM:startTimecode — adds a record saying it no longer matches.
// Other chunks, and chunks without a timecode, add nothing.
void NoteStaleTimecode(const Chunk& chunk, uint64_t startShift, FixupReport& report);
