#pragma once
// The points every so often, and the --keep list of a split.
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

// Reads --keep: comma-separated part numbers from 1 ("1,3"). Nothing on a bad form or a 0.
std::optional<std::set<uint64_t>> ParseKeep(std::string_view text);

// The points every `length` (> 0) frames of a file of `frames` frames, before its end.
std::vector<uint64_t> EveryPoints(uint64_t length, uint64_t frames);
