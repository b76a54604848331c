#include "write/OutputNames.h"

#include <filesystem>
#include <set>
#include <utility>

#include "platform/File.h"
#include "platform/PathText.h"
#include "write/ReservedNames.h"

namespace {

using Identity = std::pair<uint64_t, uint64_t>;  // device, inode

// What one name is now: the identity of the file it names, when it names one.
struct Looked {
    bool exists = false;
    Identity identity;
};

Looked Look(const std::string& path) {
    FileStamp stamp;
    if (!StampOfPath(path.c_str(), &stamp)) return {};
    return {true, {stamp.device, stamp.inode}};
}

// The earlier outputs, by identity where they exist and by their spelling made plain
// ("a/./b.wav" is "a/b.wav") where they do not yet.
struct Earlier {
    std::set<Identity> files;
    std::set<std::string> names;
    // True when `path` is one of them; adds it otherwise.
    bool Repeats(const std::string& path, const Looked& looked) {
        if (looked.exists) return !files.insert(looked.identity).second;
        return !names.insert(std::filesystem::path(path).lexically_normal().string()).second;
    }
};

NameFault FaultOf(const std::string& path, const Looked& looked,
                  const std::set<Identity>& inputs, Earlier& earlier) {
    if (path.empty() || IsFolder(path.c_str())) return NameFault::NotAFile;
    if (IsReservedName(NameOf(path))) return NameFault::Reserved;
    if (!IsFolder(FolderToOpen(path).c_str())) return NameFault::FolderMissing;
    if (looked.exists && inputs.count(looked.identity)) return NameFault::IsInput;
    if (earlier.Repeats(path, looked)) return NameFault::Twice;
    return NameFault::None;
}

}  // namespace

NameCheck CheckOutputNames(const std::vector<std::string>& outputs,
                           const std::vector<std::string>& inputs, bool replaceExisting) {
    std::set<Identity> inputFiles;
    for (const std::string& input : inputs)
        if (const Looked looked = Look(input); looked.exists) inputFiles.insert(looked.identity);
    Earlier earlier;
    for (size_t i = 0; i < outputs.size(); ++i) {
        const NameFault fault = FaultOf(outputs[i], Look(outputs[i]), inputFiles, earlier);
        if (fault != NameFault::None) return {fault, i};
    }
    for (size_t i = 0; i < outputs.size() && !replaceExisting; ++i)
        if (NameTaken(outputs[i].c_str())) return {NameFault::Exists, i};
    return {};
}

namespace {

WriteResult ResultOf(NameFault fault) {
    switch (fault) {
    case NameFault::None: return WriteResult::Written;
    case NameFault::NotAFile:
    case NameFault::Twice: return WriteResult::BadRequest;
    case NameFault::Reserved: return WriteResult::ReservedName;
    case NameFault::FolderMissing: return WriteResult::FolderMissing;
    case NameFault::IsInput: return WriteResult::OutputIsInput;
    case NameFault::Exists: return WriteResult::OutputExists;
    }
    return WriteResult::BadRequest;
}

}  // namespace

WriteOutcome OutcomeOf(const NameCheck& check, const std::vector<std::string>& outputs) {
    if (check.fault == NameFault::None) return Outcome(WriteResult::Written);
    return Outcome(ResultOf(check.fault), outputs[check.output].c_str());
}
