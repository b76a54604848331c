#pragma once
// Reading the files a command was given, with the user's line for each refusal.
#include <string>

#include "wave/WaveInfo.h"
#include "write/InPlaceChange.h"

// Recovers an interrupted change of `path` (warning of a journal left alone), then reads its
// layout into *info; *recovered, when not null, gets what the recovery found. On a refusal
// prints a line naming the file and returns 1; else 0.
int ReadInput(const std::string& path, WaveInfo* info, RecoveryReport* recovered = nullptr);

// ReadInput, and refuses a file whose samples cannot be taken as they are: a format the window
// refuses (compressed, a block align that is not the frame's, …), or damaged sizes (repair
// fixes those first).
int ReadSoundInput(const std::string& path, WaveInfo* info);
