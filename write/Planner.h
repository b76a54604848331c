#pragma once
// The one planning pipeline of every output. A draft described from the inputs (a part, or a
// join: write/OutputPlan.h) is edited in a fixed order by the options that apply: the metadata
// fix-ups (chunks rewritten, taken out, added), then the alignment of the samples (a JUNK
// before the data chunk), then laid out once in the container its sizes need (RIFF, or RF64
// and BW64 promoted or kept, an RF64 source that fits demoted). The plain plan is the case with
// no edit. Pure: reads no file. Any thread.
#include <cstdint>
#include <functional>
#include <vector>

#include "meta/MetaFixups.h"
#include "write/InputChunks.h"
#include "write/OutputPlan.h"

struct PlanEdits {
    // The fix-ups of the output for 64-bit sizes or not (they differ in the values they write,
    // never in their sizes), over `chunks`, input 0's; empty: the chunks as they are.
    std::function<FixedChunks(bool wide)> fixups{};
    const InputChunks* chunks = nullptr;
    // The block of the output's filesystem to put the samples in line with their input's; 0:
    // where the header puts them.
    uint64_t alignBlock = 0;
};

struct PlannedOutput {
    OutputPlan plan;
    FixupReport report;      // the fix-ups' report, less the MD5 lines (ReportDigest)
    std::vector<Chunk> md5;  // the "MD5 " chunks as they were, for ReportDigest
    bool aligned = false;    // with alignBlock: the samples sit at their input's offset in a block
};

PlannedOutput PlanOutput(const OutputDraft& draft, const PlanEdits& edits);
// Adds the report lines of the MD5 chunks once the output's digest is known.
void ReportDigest(PlannedOutput& planned, const Md5Digest& digest);
