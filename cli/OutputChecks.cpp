#include "cli/OutputChecks.h"

#include <filesystem>
#include <set>
#include <utility>

#include "cli/Errors.h"
#include "cli/WriteCauses.h"
#include "platform/File.h"
#include "write/OutputNames.h"

namespace fs = std::filesystem;

bool SameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return fs::equivalent(a, b, error) && !error;
}

namespace {

using Identity = std::pair<uint64_t, uint64_t>;  // device, inode

std::string Plain(const std::string& path) { return fs::path(path).lexically_normal().string(); }

bool IdentityOf(const std::string& path, Identity* identity) {
    FileStamp stamp;
    if (!StampOfPath(path.c_str(), &stamp)) return false;
    *identity = {stamp.device, stamp.inode};
    return true;
}

}  // namespace

size_t FirstOfEarlier(const std::vector<std::string>& outputs,
                      const std::vector<std::string>& earlier) {
    if (earlier.empty()) return outputs.size();
    std::set<std::string> names;
    std::set<Identity> files;
    for (const std::string& path : earlier) {
        names.insert(Plain(path));
        if (Identity identity; IdentityOf(path, &identity)) files.insert(identity);
    }
    for (size_t i = 0; i < outputs.size(); ++i) {
        Identity identity;
        if (names.count(Plain(outputs[i])) ||
            (IdentityOf(outputs[i], &identity) && files.count(identity)))
            return i;
    }
    return outputs.size();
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
