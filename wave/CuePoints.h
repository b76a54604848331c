#pragma once
// The cue points of a wave file: the "cue " chunk's sample offsets, and the "labl" texts and
// "ltxt" region lengths of its LIST/adtl chunk.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "wave/WaveInfo.h"

struct CuePoints {
    std::vector<uint64_t> frames;            // sample offsets in file order, as stored
    std::map<uint64_t, std::string> labels;  // label by frame (the first label seen wins)
    std::map<uint64_t, uint64_t> lengths;    // ltxt region length in frames, by frame (the first)
};

// Reads the cue points of the file at `path`, whose layout is `info`. Nothing when a chunk
// cannot be read; a file without a cue chunk gives an empty set.
std::optional<CuePoints> ReadCuePoints(const char* path, const WaveInfo& info);

// Parsing of the chunk bodies, apart from the file for tests. Entries past the body's end
// are ignored, as are labels and regions of cue ids that the cue chunk does not hold.
CuePoints ParseCues(const std::vector<uint8_t>& cueBody, const std::vector<uint8_t>& adtlBody);

// The split points the cues give in a file of `frames` frames: in order of offset, without
// frame 0, offsets at or past the end, and repeats.
std::vector<uint64_t> CueSplitPoints(const CuePoints& cues, uint64_t frames);
