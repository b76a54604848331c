#pragma once
// Cue sheets: each TRACK's INDEX 01 MM:SS:FF (FF in 75ths of a second) is a point, its TITLE and
// PERFORMER the label of the part it starts. Pure functions; safe on any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "points/CdFrames.h"
#include "points/TextLines.h"

// Whether `line` begins with a cue sheet command (FILE, TRACK, INDEX, TITLE, REM, …), in any
// letter case.
bool IsCueSheetLine(std::string_view line);

// The points of a cue sheet at `rate`: one per track, at its INDEX 01 (track 1 at 00:00:00
// gives frame 0, the first part's label), labelled "PERFORMER - TITLE", or whichever of the two
// the track has. INDEX 00 and other indexes, and the disc's own TITLE and PERFORMER, count for
// nothing. Refused: a line that is no command or whose time is not MM:SS:FF, a sheet naming more
// than one FILE, a track without INDEX 01, a track that does not start after the one before.
PointFileRead ReadCueSheet(std::string_view text, uint32_t rate);

// A cue sheet for `points` (merged, in order) of the file named `fileName`: track 1 at 00:00:00
// with the label of a point at frame 0, then one track per point. A point that is not on a
// whole 75th of a second is written at the nearest one, and goes into *rounded.
std::string WriteCueSheet(const std::vector<CutPoint>& points, uint32_t rate,
                          std::string_view fileName, std::vector<RoundedPoint>* rounded);
