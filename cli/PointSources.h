#pragma once
// The points of one wave file from every source a command was given, merged: a point file,
// the file's cue points, typed points, lengths, silences.
#include <string>
#include <vector>

#include "cli/Plans.h"
#include "cli/PointRequest.h"
#include "points/CutPoints.h"
#include "wave/WaveInfo.h"

// The merged points of `path` (read as `info`); labels in the order point file, cue points,
// typed points. Prints a line naming the file for a refusal: typed points and lengths that do
// not fit exit 2, everything else 1. Shows the silence scan's progress unless `quiet`.
int FindPoints(const PointRequest& request, const std::string& path, const WaveInfo& info,
               bool quiet, std::vector<CutPoint>* points);

// Leaves out the kept parts of `path` whose every frame is at or below `decibels` dBFS (kept
// false, quiet true), from part `firstPart` on (1 for an in-place split, whose part 1 stays in
// the source). Each part's scan stops at its first loud frame. 1 with a line when the samples
// cannot be read.
int LeaveOutQuietParts(const std::string& path, const WaveInfo& info, double decibels,
                       size_t firstPart, std::vector<PartPlan>* parts);
