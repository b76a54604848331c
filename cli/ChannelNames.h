#pragma once
// File names of the outputs of channels: "{stem}-{track}.wav" by default, or a template of the
// whole name with {stem} (the source's name without its extension), {channel} (the channel's
// number from 1; "1+2" for a file of several) and {track} (its track's name).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Checks a --name template as split's are checked (cli/PartNames.h), for these three fields.
std::optional<std::string> ChannelTemplateFault(std::string_view nameTemplate);

// The {track} of each file of `takes` (0-based channels): for each channel the name its iXML
// track gives (`trackNames`, "" for none) made safe for a file name as a label is (SafeLabel),
// else the name of the speaker it feeds under `mask`, else its number; a file of several
// channels joins theirs with '+'. Names that repeat are numbered (Boom, Boom-2).
std::vector<std::string> TrackLabels(const std::vector<std::vector<uint16_t>>& takes,
                                     const std::vector<std::string>& trackNames, uint32_t mask);

// The name of the file of `channels` (0-based) whose {track} is `track`. `nameTemplate` empty
// means the default.
std::string ChannelFileName(std::string_view nameTemplate, const std::string& stem,
                            const std::vector<uint16_t>& channels, const std::string& track);
