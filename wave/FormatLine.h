#pragma once
// The main window's format line, from what the fmt chunk says. Safe on any thread.
#include <string>

#include "wave/SampleFormat.h"

// "%uHz %ubit %s" with the valid bits, " float" after "bit" for float samples, and "mono",
// "stereo" or "%u ch": "44100Hz 16bit stereo", "44100Hz 32bit float stereo", "48000Hz 24bit
// 6 ch". A default SampleFormat (no file loaded) gives "1Hz 0bit none".
std::string FormatLineText(const SampleFormat& format);
