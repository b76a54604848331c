#pragma once
// Writing an output as its plan (write/OutputPlan.h) describes it. Runs on the calling thread.
#include <vector>

#include "platform/File.h"
#include "platform/Progress.h"
#include "write/OutputPlan.h"
#include "write/WriteResult.h"

struct PlanInput {
    const File* file;
    const char* path;
};

// Writes `plan` into the empty file `out`: the spans in order, then the MD5 bodies, the pad byte
// and the patches. Whole blocks at the same offset within a block in input and output are cloned
// where the filesystem can, the rest copied. Progress goes through the output's bytes, 0…256
// labelled with `outputPath`; `samplesSeen` (may be null) sees the sample bytes copied from the
// inputs, and `clonedSamples` (may be null) gets the pieces of sample spans that were cloned
// instead, in output order.
WriteOutcome WritePlan(const OutputPlan& plan, const std::vector<PlanInput>& inputs, File& out,
                       const char* outputPath, ProgressTarget* progress,
                       ByteObserver* samplesSeen,
                       std::vector<OutputSpan>* clonedSamples = nullptr);
