#include "cli/Writes.h"

#include "cli/Errors.h"

// The writer core does not yet carry pad bytes, RF64 and the in-place journal that these
// outputs need; until it does, a sound plan stops here and nothing is written.

int WriteSplit(const SplitPlan& plan, const SplitOptions&) {
    return FailOn(kExitFailure, plan.source,
                  "the plan is sound, but writing split parts is not built yet");
}

int WriteJoin(const JoinPlan& plan, const JoinOptions&) {
    return FailOn(kExitFailure, plan.output,
                  "the plan is sound, but writing a joined file is not built yet");
}

int WriteRepair(const RepairPlan& plan, const RepairOptions&) {
    return FailOn(kExitFailure, plan.source,
                  "the plan is sound, but writing a repaired file is not built yet");
}
