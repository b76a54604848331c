#pragma once
// What split, join and repair are about to write, worked out and checked before a byte is
// written: the commands build these, cli/Writes.cpp carries them out.
#include <cstdint>
#include <string>
#include <vector>

#include "wave/WaveInfo.h"

// One part of a split: frames [firstFrame, endFrame) of the source.
struct PartPlan {
    uint64_t firstFrame = 0;
    uint64_t endFrame = 0;
    std::string path;   // the source itself for part 1 of an in-place split
    bool kept = true;   // false: left out by --keep or --drop-silence, not written
    bool quiet = false; // left out by --drop-silence: every frame is quiet
};

struct SplitPlan {
    std::string source;
    WaveInfo info;
    std::vector<PartPlan> parts;  // all parts in order, kept or not
    bool inPlace = false;         // part 1 stays in the source, cut to its length
};

// One input of a join, and where its frames land in the result.
struct JoinInput {
    std::string path;
    WaveInfo info;
    uint64_t firstFrame = 0;  // in the joined file
    uint64_t endFrame = 0;
};

struct JoinPlan {
    std::vector<JoinInput> inputs;  // in order; the first gives the header and trailing chunks
    std::string output;             // the first input itself when in place
    bool inPlace = false;
};

struct RepairPlan {
    std::string source;
    WaveInfo info;             // damage set; info.dataBytes holds the whole frames there
    std::string output;        // the source itself when in place
    bool inPlace = false;
};
