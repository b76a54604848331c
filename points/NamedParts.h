#pragma once
// The parts a split writes from its points, as the command line's split and the window's "Split
// all" both work them out: one part from each point inside the file to the next, labelled by the
// point that starts it (or else by the file's cue label there), labels made safe for a file name
// and repeats numbered, each named by the template. Pure functions; any thread.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "points/CutPoints.h"

struct NamedPart {
    uint64_t firstFrame = 0, endFrame = 0;  // frames of the source, end exclusive
    std::string label;                      // made safe, repeats numbered; empty for none
    std::string name;                       // the file name, without a folder
};

struct PartNaming {
    std::string_view nameTemplate = {};  // empty: "{stem}-{n}.wav" (points/PartNames.h)
    std::string_view sourcePath = {};    // its file name without the extension is {stem}
    uint32_t rate = 0;                   // for {time}
    // Labels by frame for the parts whose point has none (the file's cue labels); may be null.
    const std::map<uint64_t, std::string>* cueLabels = nullptr;
};

// The parts of a file of `frames` frames cut at merged `points` (past which FirstPastEnd has
// found none), in order: one more than the points inside the file, together every frame once.
std::vector<NamedPart> NamedParts(const std::vector<CutPoint>& points, uint64_t frames,
                                  const PartNaming& naming);
