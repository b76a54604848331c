#pragma once
// Reading the files a command was given, with the user's line for each refusal.
#include <string>

#include "wave/InPlaceChange.h"
#include "wave/WaveInfo.h"

// Recovers an interrupted change of `path` (warning of a journal left alone), then reads its
// layout into *info; *recovered, when not null, gets what the recovery found. On a refusal
// prints a line naming the file and returns 1; else 0.
int ReadInput(const std::string& path, WaveInfo* info, RecoveryReport* recovered = nullptr);

// ReadInput, and refuses a file whose samples cannot be taken as they are: damaged sizes
// (repair fixes those first) or a block align of 0.
int ReadSoundInput(const std::string& path, WaveInfo* info);
