#pragma once
// Carrying out a checked plan of channels or interleave: the writer's channel entry points
// (write/ChannelWrite.h) with the progress bar, then the summary. Each returns the exit code.
#include <cstdint>
#include <string>
#include <vector>

#include "cli/Commands.h"
#include "write/ChannelWrite.h"

struct ChannelsPlan {
    std::string source;
    uint32_t rate = 0;
    uint64_t frames = 0;
    uint16_t sampleBytes = 0;         // one sample's container
    std::vector<ChannelTake> takes;   // each file's channels (0-based) and path
    std::vector<std::string> tracks;  // each file's {track}
};

struct InterleavePlan {
    std::vector<InterleaveInput> inputs;
    std::string output;
    uint32_t rate = 0;
    uint64_t frames = 0;
    uint16_t sampleBytes = 0;
    uint16_t channels = 0;  // of all the inputs
};

int WriteChannels(const ChannelsPlan& plan, const ChannelsOptions& options);
int WriteInterleave(const InterleavePlan& plan, const InterleaveOptions& options);
