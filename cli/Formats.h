#pragma once
// What the command line says about a wave format: names, the extensible fields, whether two
// files can be joined, whether the window can show and play one.
#include <cstdint>
#include <optional>
#include <string>

#include "wave/WaveInfo.h"

// The extensible fields of a fmt body of 40 bytes or more with tag 0xFFFE; nothing otherwise.
struct ExtensibleFields {
    uint16_t validBits = 0;
    uint32_t channelMask = 0;
    std::string subFormat;  // the GUID as text: "00000001-0000-0010-8000-00aa00389b71"
};
std::optional<ExtensibleFields> ReadExtensible(const WaveInfo& info);

// "PCM", "IEEE float", "A-law", "mu-law", "extensible", … or "unknown".
const char* FormatTagName(uint16_t tag);

// The same samples for a join or a comparison, by the writers' rule (SameSampleFormat): the
// first 16 bytes of fmt, and for extensible files the extensible fields too.
bool SameFormat(const WaveInfo& a, const WaveInfo& b);

// Whole frames in the sample bytes that are really there (blocks, for a compressed format).
uint64_t FrameCount(const WaveInfo& info);
// Whether the format is compressed (not integer PCM or IEEE float): its blocks are not frames.
bool IsCompressed(const WaveInfo& info);

// What the window can open and play: a format the document describes (integer PCM of 1–4
// bytes, float of 4 or 8, plain or extensible, 1–64 channels) with at most 2³² − 1 frames.
bool WindowPlays(const WaveInfo& info);
// Why the window cannot play the file ("compressed", "65 channels", …), or nothing when it can.
std::optional<std::string> NotPlayableText(const WaveInfo& info);

// Why no command takes the file's samples, as the window refuses them ("not PCM: IMA ADPCM
// (tag 0x0011)"), or nothing when its format is one the program cuts.
std::optional<std::string> FormatRefusalText(const WaveInfo& info);

// A line for the user about damage (the data's sizes, or a block align that is not the
// frame's), or nothing when the file is sound.
std::optional<std::string> DamageText(const WaveInfo& info);

// A line for the user about a refused read.
const char* ReadFaultText(WaveReadResult result);
