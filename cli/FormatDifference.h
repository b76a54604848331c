#pragma once
// What differs between two files' formats, for the user who asked to join or compare them.
#include <string>

#include "wave/WaveInfo.h"

// Each field in which `a` and `b` differ, a's value first, joined with "; ": "rate 44,100 vs
// 48,000; 2 vs 6 channels". For two formats that SameFormat() tells apart.
std::string FormatDifference(const WaveInfo& a, const WaveInfo& b);
