#include "cli/OutputChecks.h"

#include <filesystem>

#include "cli/Errors.h"
#include "cli/WriteCauses.h"
#include "write/OutputNames.h"

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

int CheckOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& sources,
                 bool force) {
    const NameCheck check = CheckOutputNames(outputs, sources, force);
    if (check.fault == NameFault::None) return kExitOk;
    const std::string& output = outputs[check.output];
    switch (check.fault) {
    case NameFault::Twice: return FailOn(kExitFailure, output, "two parts with one name; refused");
    case NameFault::Reserved:
    case NameFault::IsInput:
    case NameFault::Exists:
        return FailOn(kExitFailure, output, WriteCauseText(OutcomeOf(check, outputs).result));
    default: return FailOnWrite(OutcomeOf(check, outputs), output);
    }
}
