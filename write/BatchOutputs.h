#pragma once
// What the split and the join of the batch writers share: their failure and part records, the
// writing of an output whose chunks were fixed, and the checks of an output's name.
#include <string>
#include <vector>

#include "write/BatchStaging.h"
#include "write/BatchWrite.h"
#include "write/MetaPlan.h"

BatchOutcome FailedBatch(WriteOutcome outcome);
WrittenPart WrittenPartOf(const StagedOutput& output, uint64_t firstFrame, uint64_t endFrame,
                    std::vector<std::string> patches);
// Writes an output whose chunks were fixed (not yet synced), and completes its report with the
// MD5 lines.
WriteOutcome WriteFixed(FixedPlan fixed, const std::vector<PlanInput>& inputs,
                        const BatchOptions& options, StagedOutput* output, ReportLines* patches);
// An output's name: not a folder, not a name the program keeps for itself, in a folder that
// exists, not one of the inputs by identity, and free unless replacing was asked for.
WriteOutcome CheckOutputName(const std::string& path, const std::vector<std::string>& inputs,
                             bool replaceExisting);
