#pragma once
// What split and points were asked about their points, checked before any wave file is read:
// typed points and lengths, the silence rule, the point file's text and format.
#include <optional>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "points/PointFormats.h"
#include "points/PointText.h"

struct PointFileRequest {
    std::string name;  // as given; "-" for standard input
    std::string text;  // read once, before any wave file
    PointFormat format = PointFormat::Auto;
};

struct PointRequest {
    std::vector<PointText> at;
    std::optional<PointText> every;
    bool cues = false;
    bool silence = false;
    double decibels = -50;  // --silence-below, for --silence and --drop-silence
    PointText minLength;    // --silence-min
    std::optional<PointFileRequest> file;

    bool Empty() const { return at.empty() && !every && !cues && !silence && !file; }
};

// Reads the point options into *request. Usage faults (a point, length, threshold or format that
// is not one) exit 2; a point file that cannot be read exits 1; each with its line.
int ReadPointRequest(const PointOptions& options, PointRequest* request);

// "--at, --every, --cues, --silence or --points-from", for messages.
extern const char* const kPointSources;
