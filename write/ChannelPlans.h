#pragma once
// The header of an output made of channels of its inputs: the first input's chunks, with fmt set
// for the output's channels (wave/ChannelLayout.h), the iXML track list rebuilt for them
// (meta/IxmlTracks.h), fact's sample count set for the container, and any MD5 chunk to be filled
// with the digest of the output's samples. Every other chunk is kept byte for byte: bext (its
// TimeReference holds, since no frame moves), cue, LIST, smpl and all the rest. Planned by the
// one pipeline (write/Planner.h), its samples written elsewhere (write/ChannelCopy.h). Pure:
// facts and chunk bodies in, plans out.
#include <cstdint>
#include <string>
#include <vector>

#include "write/ChannelCopy.h"
#include "write/InputChunks.h"
#include "write/OutputPlan.h"

// An input as the plans read it. Its fmt body is one DescribeSampleFormat takes, and its frames
// are whole (the caller has checked both).
struct ChannelInput {
    InputFacts facts;
    InputChunks chunks;
    std::vector<uint8_t> fmtBody;  // the whole fmt body
    std::string name;  // names its channels' tracks where its iXML does not (interleave only)
};

struct ChannelPlan {
    OutputPlan plan;                      // header and trailing chunks; the samples are the
                                          // caller's to write, at plan.header.layout.dataOffset
    WaveFormat format{};                  // its 16 format bytes
    std::vector<ChannelSource> channels;  // where each of its channels comes from, in order
    std::vector<uint64_t> md5At;          // output positions of MD5 bodies that get the digest
                                          // of its sample bytes
};

// An output of the channels `taken` (0-based, in the output's order; any may repeat) of
// `source`, input 0. Its channel mask is that of the speakers they feed when MaskOfSpeakers
// gives one, else 0; its iXML tracks are theirs.
ChannelPlan PlanTakenChannels(const ChannelInput& source, const std::vector<uint16_t>& taken);

// An output of every channel of `inputs` in order (inputs of one sample format, rate and
// length), with the first one's header. Its channel mask is the union of the inputs' speakers
// when MaskOfSpeakers gives one, else 0. Its track list, where the first one's iXML has one,
// holds each channel's track as its own file's iXML has it, else a new one named after the file
// (its name, and " 1", " 2"… after it in a file of several channels).
ChannelPlan PlanInterleaved(const std::vector<ChannelInput>& inputs);
