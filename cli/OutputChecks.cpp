#include "cli/OutputChecks.h"

#include <filesystem>

#include "cli/Errors.h"
#include "cli/WriteCauses.h"
#include "write/ReservedNames.h"

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

int CheckOutputs(const std::vector<std::string>& outputs, const std::vector<std::string>& sources,
                 bool force) {
    for (size_t i = 0; i < outputs.size(); ++i) {
        if (IsReservedName(fs::path(outputs[i]).filename().string()))
            return FailOn(kExitFailure, outputs[i], WriteCauseText(WriteResult::ReservedName));
        for (const std::string& source : sources)
            if (SameFile(outputs[i], source))
                return FailOn(kExitFailure, outputs[i], "is a source of this run; refused");
        const fs::path name = fs::path(outputs[i]).lexically_normal();
        for (size_t j = 0; j < i; ++j)
            if (name == fs::path(outputs[j]).lexically_normal() || SameFile(outputs[i], outputs[j]))
                return FailOn(kExitFailure, outputs[i], "two parts with one name; refused");
    }
    if (force) return kExitOk;
    for (const std::string& output : outputs) {
        std::error_code error;
        if (fs::exists(fs::symlink_status(output, error)))
            return FailOn(kExitFailure, output, "exists; --force replaces it");
    }
    return kExitOk;
}
