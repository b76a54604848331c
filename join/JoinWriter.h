#pragma once
// Appends the samples of a second wave file to those of a first one. Runs on the worker thread
// of a join; shows nothing itself. Returns 1 when the joined file is complete, else 0.
#include "platform/Progress.h"

int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite);
