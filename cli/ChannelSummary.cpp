#include "cli/ChannelSummary.h"

#include <cstdio>

#include "cli/Summary.h"

namespace {

std::string Numbers(const std::vector<uint16_t>& channels) {
    std::string text;
    for (size_t i = 0; i < channels.size(); ++i)
        text += (i ? "+" : "") + std::to_string(channels[i]);
    return text;
}

// "frames", "seconds" and "container" of a file.
void AddLength(nlohmann::ordered_json& entry, const ChannelFileSummary& file, uint32_t rate) {
    entry["frames"] = file.frames;
    entry["seconds"] = rate ? double(file.frames) / rate : 0.0;
    entry["container"] = ContainerName(file.container);
}

}  // namespace

std::string ChannelFileLine(const ChannelFileSummary& file, uint32_t rate) {
    const std::string which =
        file.channels.empty()
            ? std::to_string(file.channelCount) + " channels"
            : (file.channels.size() == 1 ? "channel " : "channels ") + Numbers(file.channels) +
                  " (" + file.track + ")";
    return file.path + ": " + which + ", " + std::to_string(file.frames) + " frames, " +
           FrameTime(file.frames, rate) + ", " + ContainerName(file.container);
}

nlohmann::ordered_json ChannelsJson(const std::string& source,
                                    const std::vector<ChannelFileSummary>& files, uint32_t rate,
                                    bool verified) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ChannelFileSummary& file : files) {
        nlohmann::ordered_json entry = {
            {"path", file.path}, {"channels", file.channels}, {"track", file.track}};
        AddLength(entry, file, rate);
        list.push_back(std::move(entry));
    }
    return {{"source", source}, {"files", list}, {"verified", verified}};
}

nlohmann::ordered_json InterleaveJson(const std::vector<std::string>& sources,
                                      const ChannelFileSummary& file, uint32_t rate,
                                      bool verified) {
    nlohmann::ordered_json summary = {
        {"sources", sources}, {"path", file.path}, {"channels", file.channelCount}};
    AddLength(summary, file, rate);
    summary["verified"] = verified;
    return summary;
}

void PrintChannelSummary(const nlohmann::ordered_json& summary,
                         const std::vector<std::string>& lines, bool json, bool quiet) {
    if (json) {
        // A name that is not UTF-8 (a track name from a file may make one) shows replacement
        // marks.
        using Json = nlohmann::ordered_json;
        std::printf("%s\n", summary.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    } else if (!quiet) {
        for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    }
    std::fflush(stdout);
}
