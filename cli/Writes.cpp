#include "cli/Writes.h"

#include <cstdio>

#include "cli/Errors.h"
#include "cli/WriteCauses.h"
#include "wave/Repair.h"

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
    const WriteOutcome outcome = plan.inPlace
                                     ? RepairInPlace(plan.source.c_str())
                                     : RepairToCopy(plan.source.c_str(), plan.output.c_str());
    if (!outcome.Ok())
        return FailOnWrite(outcome, plan.output,
                           plan.inPlace ? "the file reads as before, or mends by the same repair"
                                        : "nothing was written");
    const RepairLayout layout = PlanRepair(plan.info);
    std::printf("%s: %llu frames, %s\n", plan.output.c_str(), (unsigned long long)layout.frames,
                ContainerName(layout.container));
    return kExitOk;
}
