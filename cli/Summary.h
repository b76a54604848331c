#pragma once
// What a split or a join tells the user once every part is written: a line per part for
// people, or one JSON object for scripts.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

struct PartSummary {
    std::string path;
    uint64_t firstFrame = 0, endFrame = 0;  // end exclusive
    std::vector<std::string> patches;       // the metadata fix-ups, before → after
    std::optional<bool> aligned;            // set for a split with --align
};

// "0:01.250" or "1:02:03.250": the time of `frame` at `rate`, down to the millisecond.
std::string FrameTime(uint64_t frame, uint32_t rate);

// The line for one written part: "PATH: F frames, 0:00.000 to 0:01.250", then ", aligned" or
// ", not aligned" when that was asked, then one indented line per fix-up.
std::string PartLine(const PartSummary& part, uint32_t rate);

// The line for a part that --drop-silence left out: "PATH: wholly quiet, left out (0:01.250 to
// 0:02.000)".
std::string LeftOutLine(const PartSummary& part, uint32_t rate);

// The summary object: {"source", "parts": [{"path", "firstFrame", "endFrame", "frames",
// "seconds", "patches", "aligned" when asked}], "verified"}, and with --drop-silence "leftOut":
// [{"path", "firstFrame", "endFrame"}] (the names those parts would have had). `source` is the
// split's file, or the join's list of inputs.
nlohmann::ordered_json SummaryJson(const nlohmann::ordered_json& source,
                                   const std::vector<PartSummary>& parts, uint32_t rate,
                                   bool verified,
                                   const std::optional<std::vector<PartSummary>>& leftOut = {});

// Prints the summary to stdout: the JSON object with `json`, else the lines unless `quiet`.
void PrintSummary(const nlohmann::ordered_json& source, const std::vector<PartSummary>& parts,
                  uint32_t rate, bool verified, bool json, bool quiet,
                  const std::optional<std::vector<PartSummary>>& leftOut = {});
