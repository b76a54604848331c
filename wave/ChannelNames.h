#pragma once
// What each channel of a format is called in the view: its speaker from the extensible
// channel mask ("L", "R", "C", "LFE", "Ls", "Rs" …), "L" and "R" for plain stereo, else its
// number from 1. Any thread.
#include <string>
#include <vector>

#include "wave/SampleFormat.h"

// One name per channel of `format`, in the order the channels are stored.
std::vector<std::string> ChannelNames(const SampleFormat& format);
