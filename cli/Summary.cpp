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

nlohmann::ordered_json SummaryJson(const nlohmann::ordered_json& source,
                                   const std::vector<PartSummary>& parts, uint32_t rate,
                                   bool verified) {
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
    return {{"source", source}, {"parts", list}, {"verified", verified}};
}

void PrintSummary(const nlohmann::ordered_json& source, const std::vector<PartSummary>& parts,
                  uint32_t rate, bool verified, bool json, bool quiet) {
    if (json) {
        std::printf("%s\n", SummaryJson(source, parts, rate, verified).dump().c_str());
        return;
    }
    if (quiet) return;
    for (const PartSummary& part : parts)
        std::printf("%s\n", PartLine(part, rate).c_str());
}
