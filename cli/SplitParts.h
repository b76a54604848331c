#pragma once
// The parts of a split, from its points, lengths and --keep list.
#include <cstdint>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "cli/Plans.h"

// Reads --keep: comma-separated part numbers from 1 ("1,3"). Nothing on a bad form or a 0.
std::optional<std::set<uint64_t>> ParseKeep(std::string_view text);

// The points every `length` (> 0) frames of a file of `frames` frames, before its end.
std::vector<uint64_t> EveryPoints(uint64_t length, uint64_t frames);

// The parts of a file of `frames` frames cut at `points` (strictly increasing, inside the
// file): one more than the points, all kept, no paths yet.
std::vector<PartPlan> PartsAt(const std::vector<uint64_t>& points, uint64_t frames);
