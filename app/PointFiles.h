#pragma once
// The window's list of points read from and written to point files, in the engine's formats:
// cue sheets, label files and lists (points/PointFormats.h). No Qt: the caller asks for the file
// and tells the user. UI thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "points/CutList.h"
#include "points/PointFormats.h"

// A point file larger than this is not one: reading stops rather than filling memory.
constexpr uint64_t kMostPointFileBytes = 16u << 20;

enum class TextFileRead { Read, CannotOpen, TooLarge, ReadFailed };
// The whole of the regular file at `path` (never a pipe or a device), at most
// kMostPointFileBytes, into *text.
TextFileRead ReadTextFile(const char* path, std::string* text);
// Writes `text` as the file at `path`, whole or not at all: under a temporary name beside it,
// put in its place once on disk (a file there is replaced). 1 on success.
int WriteTextFile(const char* path, std::string_view text);

struct ImportedPoints {
    PointFormat format = PointFormat::Text;  // what the file was read as
    PointFileRead read;                      // its points, or why it was refused
    std::optional<CutPoint> pastEnd;         // the first point past the file's end: refused
    bool Ok() const { return read.Ok() && !pastEnd; }
};
// The points of the point file named `fileName` holding `text`, for a wave file of `frames`
// frames at `rate`: its format found from its name and text, times taken to the nearest frame.
ImportedPoints ImportPoints(std::string_view fileName, std::string_view text, uint32_t rate,
                            uint64_t frames);

// The format a point file of this name is written in: a cue sheet for ".cue", a label file for
// ".txt" (any letter case), a list for any other name.
PointFormat ExportFormatOf(std::string_view fileName);
// The text of the point file named `fileName` for `list` at `rate`, about the wave file named
// `waveName`; the points that a cue sheet can only hold rounded go into *rounded.
std::string ExportPoints(const CutList& list, std::string_view fileName, uint32_t rate,
                         std::string_view waveName, std::vector<RoundedPoint>* rounded);
