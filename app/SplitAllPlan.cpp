#include "app/SplitAllPlan.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

#include "app/Session.h"
#include "platform/PathText.h"
#include "points/PartNames.h"

namespace {

bool EndsWithWav(std::string_view name) {
    if (name.size() < 4) return false;
    std::string end(name.substr(name.size() - 4));
    for (char& c : end) c = char(std::tolower(uint8_t(c)));
    return end == ".wav";
}

SplitAllCheck Refused(SplitAllRefusal refusal, std::string path = {}) {
    return {refusal, std::move(path), {}};
}

// The kept parts with their paths in `folder`.
std::vector<PartSpec> KeptParts(const std::vector<NamedPart>& named,
                                const SplitAllRequest& request) {
    std::vector<PartSpec> parts;
    for (size_t i = 0; i < named.size(); ++i)
        if (i >= request.kept.size() || request.kept[i])
            parts.push_back({named[i].firstFrame, named[i].endFrame,
                             (std::filesystem::path(request.folder) / named[i].name).string()});
    return parts;
}

// The first refusal of one of the parts' paths, in order: too long, the source, a name twice,
// a file there.
SplitAllCheck CheckPaths(const Session& s, const SplitAllRequest& request,
                         std::vector<PartSpec> parts) {
    const char* source = s.document.path;
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string& path = parts[i].path;
        if (!PathFits(path)) return Refused(SplitAllRefusal::PathTooLong, path);
        if (PathExists(path.c_str()) && SamePath(path.c_str(), source))
            return Refused(SplitAllRefusal::IsSource, path);
        for (size_t j = 0; j < i; ++j)
            if (parts[j].path == path) return Refused(SplitAllRefusal::SameName, path);
    }
    if (!request.overwrite)
        for (const PartSpec& part : parts)
            if (PathExists(part.path.c_str())) return Refused(SplitAllRefusal::Exists, part.path);
    return {SplitAllRefusal::None, {}, std::move(parts)};
}

}  // namespace

std::string NameTemplateOf(std::string_view typed) {
    return EndsWithWav(typed) ? std::string(typed) : std::string(typed) + ".wav";
}

std::vector<NamedPart> SplitAllParts(const Session& s, std::string_view nameTemplate) {
    return NamedParts(s.points.list.points, s.document.totalFrames,
                      {.nameTemplate = nameTemplate, .sourcePath = s.document.path,
                       .rate = s.document.rate});
}

SplitAllCheck CheckSplitAll(const Session& s, const SplitAllRequest& request) {
    if (CutFrames(s.points.list.points, s.document.totalFrames).empty())
        return Refused(SplitAllRefusal::NoPoints);
    const std::string nameTemplate = NameTemplateOf(request.name);
    if (TemplateFault(nameTemplate)) return Refused(SplitAllRefusal::BadTemplate);
    if (!IsFolder(request.folder.c_str()))
        return Refused(SplitAllRefusal::FolderMissing, request.folder);
    std::vector<PartSpec> parts = KeptParts(SplitAllParts(s, nameTemplate), request);
    if (parts.empty()) return Refused(SplitAllRefusal::NoPartChosen);
    return CheckPaths(s, request, std::move(parts));
}
