// channels: check the command line, read the file, work out which of its channels go into which
// files and what they are called, refuse what must be refused, then hand the plan to the writer.
#include <filesystem>
#include <optional>

#include "cli/ChannelInputs.h"
#include "cli/ChannelNames.h"
#include "cli/ChannelTakes.h"
#include "cli/ChannelWrites.h"
#include "cli/Errors.h"
#include "cli/OutputChecks.h"

namespace fs = std::filesystem;

namespace {

// What the command line holds before the file is read; its faults are usage faults.
struct ChannelsRequest {
    std::optional<TakeList> takes;  // nothing: every channel, one file each
};

int ReadRequest(const ChannelsOptions& o, ChannelsRequest* request) {
    if (!o.take.empty()) {
        std::string fault;
        request->takes = ParseTakeList(o.take, &fault);
        if (!request->takes) return Fail(kExitUsage, fault);
    }
    if (!o.nameTemplate.empty())
        if (const std::optional<std::string> fault = ChannelTemplateFault(o.nameTemplate))
            return Fail(kExitUsage, *fault);
    if (!o.outputFolder.empty() && !fs::is_directory(o.outputFolder))
        return FailOn(kExitFailure, o.outputFolder, "is not a folder");
    return kExitOk;
}

// The channels of each file, from --take or all of them one by one.
int TakeChannels(const ChannelsOptions& o, const ChannelsRequest& request,
                 const SampleFormat& format, std::vector<std::vector<uint16_t>>* takes) {
    if (!request.takes) {
        *takes = EveryChannel(format.channels);
        return kExitOk;
    }
    std::string fault;
    std::optional<std::vector<std::vector<uint16_t>>> resolved =
        ResolveTakes(*request.takes, format.channels, format.channelMask, &fault);
    if (!resolved) return FailOn(kExitUsage, o.file, fault);
    *takes = std::move(*resolved);
    return kExitOk;
}

// Names every file: in -o's folder (or the source's), by the template and the tracks' names.
void NameFiles(const ChannelsOptions& o, const WaveInfo& info, const SampleFormat& format,
               std::vector<std::vector<uint16_t>> takes, ChannelsPlan* plan) {
    const fs::path folder =
        o.outputFolder.empty() ? fs::path(o.file).parent_path() : fs::path(o.outputFolder);
    const std::string stem = fs::path(o.file).stem().string();
    plan->tracks =
        TrackLabels(takes, ReadTrackNames(o.file, info, format.channels), format.channelMask);
    for (size_t i = 0; i < takes.size(); ++i) {
        const std::string name = ChannelFileName(o.nameTemplate, stem, takes[i], plan->tracks[i]);
        plan->takes.push_back({std::move(takes[i]), (folder / name).string()});
    }
}

}  // namespace

int RunChannels(const ChannelsOptions& o) {
    ChannelsRequest request;
    if (const int code = ReadRequest(o, &request)) return code;
    WaveInfo info;
    SampleFormat format;
    if (const int code = ReadChannelInput(o.file, &info, &format)) return code;
    std::vector<std::vector<uint16_t>> takes;
    if (const int code = TakeChannels(o, request, format, &takes)) return code;
    ChannelsPlan plan;
    plan.source = o.file;
    plan.rate = format.rate;
    plan.frames = info.dataSize / format.blockAlign;
    plan.sampleBytes = format.containerBytes;
    NameFiles(o, info, format, std::move(takes), &plan);
    std::vector<std::string> paths;
    for (const ChannelTake& take : plan.takes) paths.push_back(take.path);
    if (const int code = CheckOutputs(paths, {o.file}, o.force)) return code;
    return WriteChannels(plan, o);
}
