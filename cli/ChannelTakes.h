#pragma once
// --take of channels: which channels go into which files. A comma-separated list of items, each
// one file: a channel number from 1 ("3"), a range of channels, one file each ("3-6"), a
// speaker of the file's channel mask ("L", "FR", "LFE"; wave/ChannelLayout.h), or channels and
// speakers joined by '+', one file of them in that order ("1+2", "L+R").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One channel as the list names it: by number (1-based) or by the speaker it feeds.
struct ChannelRef {
    uint16_t number = 0;   // 0 when named by its speaker
    uint32_t speaker = 0;  // one-bit mask, 0 when named by number
    std::string text;      // as typed, for messages
};
using TakeList = std::vector<std::vector<ChannelRef>>;  // one entry per file

// The files of a --take list, or nothing with a line for the user in *fault.
std::optional<TakeList> ParseTakeList(std::string_view list, std::string* fault);

// The 0-based channels of each file for a file of `channels` channels and channel `mask`; or
// nothing with a line for the user in *fault (a channel it does not have, a speaker its mask
// does not name, a file of more than 64 channels).
std::optional<std::vector<std::vector<uint16_t>>> ResolveTakes(const TakeList& takes,
                                                               uint16_t channels, uint32_t mask,
                                                               std::string* fault);

// Every channel of a file of `channels` channels, each into a file of its own.
std::vector<std::vector<uint16_t>> EveryChannel(uint16_t channels);
