// join: check the command line and the inputs' formats, refuse what must be refused, then
// hand the plan to the writer.
#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/FormatDifference.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/OutputChecks.h"
#include "cli/Writes.h"

namespace {

int ReadInputs(const JoinOptions& o, JoinPlan* plan) {
    uint64_t frames = 0;
    for (const std::string& path : o.files) {
        JoinInput input;
        input.path = path;
        if (const int code = ReadSoundInput(path, &input.info)) return code;
        if (!plan->inputs.empty() && !SameFormat(plan->inputs.front().info, input.info))
            return FailOn(kExitFailure, path,
                          "its format differs from " + o.files.front() + "'s: " +
                              FormatDifference(input.info, plan->inputs.front().info));
        input.firstFrame = frames;
        frames += FrameCount(input.info);
        input.endFrame = frames;
        plan->inputs.push_back(std::move(input));
    }
    return kExitOk;
}

}  // namespace

int RunJoin(const JoinOptions& o) {
    if (o.inPlace == !o.output.empty())
        return Fail(kExitUsage, "join needs one of -o OUTPUT or --in-place");
    JoinPlan plan;
    plan.output = o.inPlace ? o.files.front() : o.output;
    plan.inPlace = o.inPlace;
    if (const int code = ReadInputs(o, &plan)) return code;
    if (o.inPlace) {
        // The first file grows while the others are read: none of them may be it.
        for (size_t i = 1; i < o.files.size(); ++i)
            if (SameFile(o.files[i], o.files.front()))
                return FailOn(kExitFailure, o.files[i],
                              "is the file extended in place; it cannot also be appended");
    } else if (const int code = CheckOutputs({o.output}, o.files, o.force)) {
        return code;
    }
    return WriteJoin(plan, o);
}
