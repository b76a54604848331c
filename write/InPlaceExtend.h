#pragma once
// The in-place extension of a join: the first file grows by the samples of every other file in
// order, then gets its trailing chunks (its own, moved, or new ones), pad byte and sizes, all
// under one journal. Until the journal says committed, a failure or a kill leaves the first
// file as it was; from then on the change is finished, now or by the recovery at the next open.
#include <cstdint>
#include <vector>

#include "platform/File.h"
#include "write/OutputHeader.h"
#include "write/PlanWrite.h"   // PlanInput
#include "write/SpanCopy.h"    // WriteProgress

struct Extension {
    File* file = nullptr;  // the first file, open for writing
    const char* path = nullptr;
    InputFacts facts;
    std::vector<PlanInput> followers;  // appended in order; none of them is the first file
    std::vector<InputFacts> followerFacts;
    // The result's header: its layout, and the patches of the bytes before its samples (never
    // empty: an output that needs an inserted ds64 is written another way).
    OutputHeader header;
    // The result's trailing bytes when they differ from the first file's (null: its own).
    const std::vector<uint8_t>* newTrailing = nullptr;
};

// Extends the first file in place and, when `outputPath` names another file, gives it that name
// (over a file there). Progress runs through the result's bytes.
WriteOutcome ExtendInPlace(const Extension& extension, const char* outputPath,
                           const WriteProgress& progress);
