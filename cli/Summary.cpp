#include "cli/Summary.h"

#include <cstdio>

std::string FrameTime(uint64_t frame, uint32_t rate) {
    // Whole seconds and the rest apart, so that no product passes 64 bits.
    const uint64_t seconds = rate ? frame / rate : 0;
    const uint64_t millis = rate ? frame % rate * 1000 / rate : 0;
    char text[48];
    if (seconds >= 3600)
        std::snprintf(text, sizeof text, "%llu:%02llu:%02llu.%03llu",
                      (unsigned long long)(seconds / 3600), (unsigned long long)(seconds / 60 % 60),
                      (unsigned long long)(seconds % 60), (unsigned long long)millis);
    else
        std::snprintf(text, sizeof text, "%llu:%02llu.%03llu", (unsigned long long)(seconds / 60),
                      (unsigned long long)(seconds % 60), (unsigned long long)millis);
    return text;
}

std::string PartLine(const PartSummary& part, uint32_t rate) {
    std::string line = part.path + ": " + std::to_string(part.endFrame - part.firstFrame) +
                       " frames, " + FrameTime(part.firstFrame, rate) + " to " +
                       FrameTime(part.endFrame, rate) +
                       (part.aligned ? (*part.aligned ? ", aligned" : ", not aligned") : "");
    for (const std::string& patch : part.patches) line += "\n  " + patch;
    return line;
}

std::string LeftOutLine(const PartSummary& part, uint32_t rate) {
    return part.path + ": wholly quiet, left out (" + FrameTime(part.firstFrame, rate) + " to " +
           FrameTime(part.endFrame, rate) + ")";
}

nlohmann::ordered_json SummaryJson(const nlohmann::ordered_json& source,
                                   const std::vector<PartSummary>& parts, uint32_t rate,
                                   bool verified,
                                   const std::optional<std::vector<PartSummary>>& leftOut) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const PartSummary& part : parts) {
        const uint64_t frames = part.endFrame - part.firstFrame;
        list.push_back({{"path", part.path},
                        {"firstFrame", part.firstFrame},
                        {"endFrame", part.endFrame},
                        {"frames", frames},
                        {"seconds", rate ? double(frames) / rate : 0.0},
                        {"patches", part.patches}});
        if (part.aligned) list.back()["aligned"] = *part.aligned;
    }
    nlohmann::ordered_json summary = {{"source", source}, {"parts", list}, {"verified", verified}};
    if (!leftOut) return summary;
    nlohmann::ordered_json quiet = nlohmann::ordered_json::array();
    for (const PartSummary& part : *leftOut)
        quiet.push_back(
            {{"path", part.path}, {"firstFrame", part.firstFrame}, {"endFrame", part.endFrame}});
    summary["leftOut"] = quiet;
    return summary;
}

void PrintSummary(const nlohmann::ordered_json& source, const std::vector<PartSummary>& parts,
                  uint32_t rate, bool verified, bool json, bool quiet,
                  const std::optional<std::vector<PartSummary>>& leftOut) {
    if (json) {
        // A path that is not UTF-8 (a label from a file may make one) shows replacement marks.
        using Json = nlohmann::ordered_json;
        const Json summary = SummaryJson(source, parts, rate, verified, leftOut);
        std::printf("%s\n", summary.dump(-1, ' ', false, Json::error_handler_t::replace).c_str());
    } else if (!quiet) {
        for (const PartSummary& part : parts) std::printf("%s\n", PartLine(part, rate).c_str());
        for (const PartSummary& part : leftOut.value_or(std::vector<PartSummary>{}))
            std::printf("%s\n", LeftOutLine(part, rate).c_str());
    }
    std::fflush(stdout);
}
