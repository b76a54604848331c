#pragma once
// Label files as the popular audio editor exports them: one label a line, "start<TAB>end<TAB>
// text", times in decimal seconds. Pure functions; safe on any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "points/TextLines.h"

// Whether every line that is not blank is a label line or a spectral line ("\<TAB>low<TAB>
// high"), and at least one is a label line.
bool IsLabelFile(std::string_view text);

// The points of a label file at `rate`, times taken to the nearest frame (halves up): a point
// label (start and end the same frame) is a point with its text; a region gives a point at its
// start with its text and one at its end without. Spectral lines are skipped. Refused: a line
// that is not of the form, a start after its end, regions that overlap.
PointFileRead ReadLabelFile(std::string_view text, uint32_t rate);

// A label file of point labels for `points` (merged, in order), with enough decimals that the
// nearest frame of each time is the point (six, more above 999,999 Hz).
std::string WriteLabelFile(const std::vector<CutPoint>& points, uint32_t rate);

// `frame` at `rate` in decimal seconds with `decimals` digits after the point, rounded to the
// nearest (halves up).
std::string DecimalSeconds(uint64_t frame, uint32_t rate, int decimals);
