#pragma once
// Carrying out a checked plan: the one place where split, join and repair write files.
#include "cli/Commands.h"
#include "cli/Plans.h"

// Each writes what its plan says, all or nothing, and prints the summary the options ask for.
// Returns the exit code.
int WriteSplit(const SplitPlan& plan, const SplitOptions& options);
// What WriteSplit would write, checked by the writer's own rules, as the same summary; writes
// nothing.
int DryRunSplit(const SplitPlan& plan, const SplitOptions& options);
int WriteJoin(const JoinPlan& plan, const JoinOptions& options);
int WriteRepair(const RepairPlan& plan, const RepairOptions& options);
