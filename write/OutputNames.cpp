#include "write/OutputNames.h"

#include <filesystem>
#include <map>
#include <set>
#include <utility>

#include "platform/File.h"
#include "platform/Folder.h"
#include "platform/PathText.h"
#include "write/ReservedNames.h"

namespace {

using Identity = std::pair<uint64_t, uint64_t>;  // device, inode

// What one name is now: whether anything has it (a dangling symbolic link too), and the file or
// folder it names, when it names one.
struct Looked {
    bool taken = false;
    bool exists = false;
    bool folder = false;
    Identity identity;
};

// One look at the name itself; what a symbolic link (or a folder, a device) is needs a second.
Looked Look(const std::string& path) {
    NameEntry entry;
    if (!path.empty() && LookAtPath(path, &entry) && (!entry.exists || entry.regular))
        return {entry.exists, entry.exists, false, {entry.device, entry.inode}};
    FileStamp stamp;
    Looked looked;
    looked.taken = NameTaken(path.c_str()) != 0;
    looked.exists = StampOfPath(path.c_str(), &stamp) != 0;
    looked.folder = IsFolder(path.c_str()) != 0;
    looked.identity = {stamp.device, stamp.inode};
    return looked;
}

// Whether the folders of the outputs exist, each looked at once.
struct Folders {
    std::map<std::string, bool> known;
    bool Exists(const std::string& folder) {
        const auto [at, added] = known.try_emplace(folder, false);
        if (added) at->second = IsFolder(folder.c_str()) != 0;
        return at->second;
    }
};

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
                  const std::set<Identity>& inputs, Earlier& earlier, Folders& folders) {
    if (path.empty() || looked.folder) return NameFault::NotAFile;
    if (IsReservedName(NameOf(path))) return NameFault::Reserved;
    if (!folders.Exists(FolderToOpen(path))) return NameFault::FolderMissing;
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
    Folders folders;
    size_t firstTaken = outputs.size();
    for (size_t i = 0; i < outputs.size(); ++i) {
        const Looked looked = Look(outputs[i]);
        const NameFault fault = FaultOf(outputs[i], looked, inputFiles, earlier, folders);
        if (fault != NameFault::None) return {fault, i};
        if (looked.taken && firstTaken == outputs.size()) firstTaken = i;
    }
    if (!replaceExisting && firstTaken < outputs.size()) return {NameFault::Exists, firstTaken};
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
