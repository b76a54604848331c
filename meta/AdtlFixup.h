#pragma once
// The associated data list ("LIST" of type "adtl") of an output: the labels, notes and text
// regions ("labl", "note", "ltxt") that name cue points by id.
#include <cstdint>
#include <vector>

#include "meta/Chunk.h"
#include "meta/CueFixup.h"

// Whether the chunk is a LIST of type "adtl".
bool IsAdtlList(const Chunk& chunk);

struct CarriedAdtl {
    bool readable = false;  // false: a sub-chunk runs past the list's end; nothing carried
    bool changed = false;   // an entry went, or was renamed or clipped
    size_t total = 0;       // entries in the input
    size_t kept = 0;
    std::vector<uint8_t> entries;  // the kept sub-chunks with their pad bytes, after "adtl"
};

// Carries the entries of an adtl list body (`listBody` starts with "adtl") for the points of
// `cue`: an entry of a kept point takes the point's output id, and an ltxt's dwSampleLength is
// clipped so that its region ends by `outputEnd`; an entry of a dropped point goes. Entries
// that name no point of `cue`, and sub-chunks of other kinds, stay as they are when
// `keepUnnamed`, and go otherwise (the second file of a join has nothing to keep them for).
CarriedAdtl CarryAdtl(const std::vector<uint8_t>& listBody, const CarriedCue& cue,
                      uint64_t outputEnd, bool keepUnnamed, FixupReport& report);

// A LIST body of type "adtl" holding `entries`.
std::vector<uint8_t> AdtlListBody(const std::vector<uint8_t>& entries);
