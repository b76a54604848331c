#pragma once
// What the split and the join of the batch writers share: their failure and part records, and
// the writing of a planned output with its report.
#include <string>
#include <vector>

#include "write/BatchStaging.h"
#include "write/BatchWrite.h"
#include "write/Planner.h"

BatchOutcome FailedBatch(WriteOutcome outcome);
WrittenPart WrittenPartOf(const StagedOutput& output, uint64_t firstFrame, uint64_t endFrame,
                          FixupReport patches);
// Writes a planned output under output->tempPath (not yet synced), verified as the options say,
// and completes its report with the MD5 lines once the digest of its samples is known.
WriteOutcome WritePlanned(PlannedOutput planned, const std::vector<PlanInput>& inputs,
                          const BatchOptions& options, StagedOutput* output, FixupReport* report);
