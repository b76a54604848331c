// repair: read the damaged file, leave a sound one alone in place (with -o it is copied as it
// is), refuse what must be refused, then hand the plan to the writer.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/OutputChecks.h"
#include "cli/Writes.h"
#include "write/Repair.h"

int RunRepair(const RepairOptions& o) {
    if (o.inPlace == !o.output.empty())
        return Fail(kExitUsage, "repair needs one of -o OUTPUT or --in-place");
    RepairPlan plan;
    plan.source = o.file;
    plan.output = o.inPlace ? o.file : o.output;
    plan.inPlace = o.inPlace;
    if (const int code = ReadInput(o.file, &plan.info)) return code;
    if (const std::optional<std::string> refusal = FormatRefusalText(plan.info))
        return FailOn(kExitFailure, o.file, *refusal);
    if (plan.info.damage == DataDamage::None && o.inPlace) {
        std::printf("%s: nothing to repair\n", o.file.c_str());
        return kExitOk;
    }
    if (o.inPlace && PlanRepair(plan.info).insertDs64)
        return FailOn(kExitFailure, o.file,
                      "its sizes pass 4 GiB and no leading JUNK chunk can hold them, so an "
                      "in-place repair would move every byte; write a repaired copy with -o");
    if (!o.inPlace)
        if (const int code = CheckOutputs({o.output}, {o.file}, o.force)) return code;
    return WriteRepair(plan, o);
}
