#pragma once
// Plain lists of points: one a line in the syntax of typed points (123f, 83.5, 1:23.456,
// 1:02:03.25) with an optional label after a tab or blank, and "#" comments; and the breakpoint
// lists cuebreakpoints prints (M:SS.FF, FF in 75ths of a second). Pure functions.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "points/CdFrames.h"
#include "points/TextLines.h"

// The points of a list at `rate`, times taken to the nearest frame (halves up). A line that is
// blank or begins with '#' is skipped, and so is a label that begins with '#'. Refused: a line
// whose first word is not a point.
PointFileRead ReadPointList(std::string_view text, uint32_t rate);

// A list for `points` (merged, in order): one line each, its frame ("167680f") and its label
// after a tab.
std::string WritePointList(const std::vector<CutPoint>& points);

// Whether every line that is not blank is M:SS.FF, as cuebreakpoints prints them; such a list
// read as points takes FF as hundredths.
bool LooksLikeBreakpoints(std::string_view text);

// The points of a breakpoint list at `rate`. Refused: a line that is not M:SS.FF.
PointFileRead ReadBreakpoints(std::string_view text, uint32_t rate);

// A breakpoint list for `points` (merged, in order; frame 0 is not written). A point that is
// not on a whole 75th of a second is written at the nearest one, and goes into *rounded.
std::string WriteBreakpoints(const std::vector<CutPoint>& points, uint32_t rate,
                             std::vector<RoundedPoint>* rounded);
