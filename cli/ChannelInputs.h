#pragma once
// What channels and interleave read of their inputs before any write, with the user's line for
// each refusal.
#include <string>
#include <vector>

#include "wave/SampleFormat.h"
#include "wave/WaveInfo.h"

// ReadSoundInput (cli/Inputs.h), and refuses a file whose samples cannot be taken apart channel
// by channel (a format DescribeSampleFormat refuses); *format gets its description. On a
// refusal prints a line naming the file and returns 1; else 0.
int ReadChannelInput(const std::string& path, WaveInfo* info, SampleFormat* format);

// The name of each channel's track in the file's iXML, "" for none (meta/IxmlTracks.h).
std::vector<std::string> ReadTrackNames(const std::string& path, const WaveInfo& info,
                                        uint16_t channels);

// "24-bit integer", "32-bit float", "20-bit integer in 3 bytes": what one sample is, for
// messages.
std::string SampleText(const SampleFormat& format);
