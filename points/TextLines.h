#pragma once
// What the readers of point files share: the lines of a text, its words, and the faults a file
// can have. Pure functions; safe on any thread.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "points/CutPoints.h"

// Why a point file was refused; the front ends word it.
enum class PointFileFault {
    None,
    BadLine,       // a line that is not of the file's format (line, text = the line)
    BadTime,       // a time that is not one, or past 64 bits of frames (line, text = the time)
    SeveralFiles,  // a cue sheet naming more than one FILE (text = the names, comma-separated)
    NoIndex,       // a cue sheet TRACK without INDEX 01 (line of the TRACK, text = its number)
    OutOfOrder,    // a cue sheet track that does not start after the one before (line, text)
    Overlap,       // label regions that overlap (line of the later one, text = its line)
};

struct PointFileRead {
    std::vector<CutPoint> points;  // in the file's order; frame 0 labels the first part
    PointFileFault fault = PointFileFault::None;
    size_t line = 0;   // from 1; 0 when the fault is about the whole file
    std::string text;  // what the fault is about

    bool Ok() const { return fault == PointFileFault::None; }
};

// A refusal of the file at `line` about `text`.
PointFileRead Refusal(PointFileFault fault, size_t line, std::string_view text);

// The lines of `text`: split at LF, a CR before it dropped, a UTF-8 byte-order mark at the start
// dropped. Line i of the result is line i + 1 of the file.
std::vector<std::string_view> TextLines(std::string_view text);

// `text` without blanks and tabs at either end.
std::string_view Trimmed(std::string_view text);

// The first word of `text` (up to a blank or tab) and what follows it, trimmed.
std::string_view FirstWord(std::string_view text);
std::string_view AfterFirstWord(std::string_view text);

// Whether `text` is digits, a dot and digits, or digits alone: "3.493333", "12".
bool IsPlainDecimal(std::string_view text);

// A label fit for a line of a text format: control characters (tabs and line ends among them)
// made blanks.
std::string OneLineLabel(std::string_view label);
