#pragma once
// The metadata fix-ups' records (meta/FixupReport.h) in the command line's words: one English
// line each, as the summaries print them ("fact samples 441000 → 220500").
#include <string>
#include <vector>

#include "meta/FixupReport.h"

std::string FixupLine(const FixupRecord& record);
std::vector<std::string> FixupLines(const FixupReport& report);
