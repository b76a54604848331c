#pragma once
// What channels and interleave tell the user once their files are written: a line per file for
// people, or one JSON object for scripts.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "wave/WaveInfo.h"

// A written file: its channels and where they came from.
struct ChannelFileSummary {
    std::string path;
    std::vector<uint16_t> channels;  // channels: the source's (1-based) it holds; interleave: empty
    std::string track;               // channels: its {track}
    uint16_t channelCount = 0;
    uint64_t frames = 0;
    Container container = Container::Riff;
};

// "PATH: channel 3 (Boom), 48000 frames, 0:01.000, RIFF", "channels 1+2 (L+R)" for several;
// interleave's: "PATH: 8 channels, 48000 frames, 0:01.000, RIFF".
std::string ChannelFileLine(const ChannelFileSummary& file, uint32_t rate);

// channels: {"source", "files": [{"path", "channels" (the source's, 1-based), "track",
// "frames", "seconds", "container"}], "verified"}; interleave: {"sources", "path", "channels"
// (how many), "frames", "seconds", "container", "verified"}.
nlohmann::ordered_json ChannelsJson(const std::string& source,
                                    const std::vector<ChannelFileSummary>& files, uint32_t rate,
                                    bool verified);
nlohmann::ordered_json InterleaveJson(const std::vector<std::string>& sources,
                                      const ChannelFileSummary& file, uint32_t rate,
                                      bool verified);

// Prints `summary` as one line of JSON with `json`, else `lines` unless `quiet`.
void PrintChannelSummary(const nlohmann::ordered_json& summary,
                         const std::vector<std::string>& lines, bool json, bool quiet);
