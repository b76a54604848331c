#pragma once
// The formats points are read from and written in, by name, and what "auto" takes a file for.
// Pure functions; safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/CdFrames.h"
#include "points/TextLines.h"

enum class PointFormat { Auto, Cue, Labels, Text, CdText };

// "auto", "cue", "labels", "text" or "cdtext"; nothing for another name.
std::optional<PointFormat> PointFormatNamed(std::string_view name);
const char* PointFormatName(PointFormat format);

// What `format` means for the file named `fileName` holding `text`: a cue sheet when the name
// ends in ".cue" (any case) or its first line that is not blank is a cue sheet command; a label
// file when every line is a label line; else a list of points. A format other than Auto is
// itself. Lists in 75ths (cdtext) are read as such only when asked: as a list of points they
// mean hundredths, and LooksLikeBreakpoints (points/PointList.h) tells when to warn.
PointFormat ResolvePointFormat(PointFormat format, std::string_view fileName, std::string_view text);

// The points of `text` in `format` (not Auto) at `rate`.
PointFileRead ReadPoints(PointFormat format, std::string_view text, uint32_t rate);

// `points` (merged, in order) in `format` (not Auto; Text for it) at `rate`, for the wave file
// named `fileName`; the points a format in 75ths rounded go into *rounded.
std::string WritePoints(PointFormat format, const std::vector<CutPoint>& points, uint32_t rate,
                        std::string_view fileName, std::vector<RoundedPoint>* rounded);
