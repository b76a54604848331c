#pragma once
// Points where parts begin, each with the label of the part it starts, from any source: typed,
// every so often, the file's cue points, its silences, a cue sheet, a label file, a list. Pure
// functions; safe on any thread.
#include <cstdint>
#include <string>
#include <vector>

struct CutPoint {
    uint64_t frame = 0;   // a point at frame 0 cuts nothing: it only labels the first part
    std::string label;    // of the part that begins here; empty for none
    std::string spelled;  // the point as its source gave it ("1:23", "03:12:40"), for messages
    size_t line = 0;      // the line of a point read from a file (from 1); 0 for others
};

// The points of several sources as one list, in order of frame: a frame that more than one
// source gives is one point, with the first label among them in the order of `sources`
// (earlier sources first; within one, file order). Frame 0 stays only when it has a label.
std::vector<CutPoint> MergePoints(const std::vector<std::vector<CutPoint>>& sources);

// The first point past the last frame of a file of `frames` frames (point > frames), or null.
const CutPoint* FirstPastEnd(const std::vector<CutPoint>& points, uint64_t frames);

// The frames to cut at, from merged points that FirstPastEnd has passed: every frame inside
// the file (0 < frame < frames), in order. A point at the very end cuts nothing.
std::vector<uint64_t> CutFrames(const std::vector<CutPoint>& points, uint64_t frames);

// The label of the part that begins at `firstFrame`, from merged points; empty for none.
std::string LabelAt(const std::vector<CutPoint>& points, uint64_t firstFrame);
