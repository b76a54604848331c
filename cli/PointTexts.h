#pragma once
// What the user reads about points: each as given, as a frame and as a time; the faults of point
// files. "point 1:23 (frame 3,660,300) is past the end, 1:20.000".
#include <cstdint>
#include <string>

#include "points/PointFormats.h"

// "3,660,300".
std::string GroupedNumber(uint64_t value);

// "point 1:23 (frame 3,660,300)"; a point given as a frame gets its time too:
// "point 3660300f (frame 3,660,300, 1:23.000)".
std::string PointWords(const CutPoint& point, uint32_t rate);

// "point 1:23 (frame 3,660,300) is past the end, 1:20.000", for a file of `frames` frames.
std::string PastEndText(const CutPoint& point, uint64_t frames, uint32_t rate);

// "line 12: TRACK 03 has no INDEX 01", for a refused point file in `format`.
std::string PointFileFaultText(const PointFileRead& read, PointFormat format);
