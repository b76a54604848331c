#pragma once
// Appends the samples of a second wave file to those of a first one. Runs on the worker thread
// of a join; shows nothing itself.
#include "platform/File.h"
#include "platform/Progress.h"
#include "write/WriteResult.h"

// Normal mode writes a new file at `output`. Overwrite mode extends the first file in place and
// then gives it the name `output` when that names another file (replacing a file there); the
// second file is only read, its deletion is the caller's. With `expectedFirst`, the first file
// must still be the file of that stamp. Refusals change nothing; see WriteResult.
WriteOutcome JoinWaveChecked(ProgressTarget* progressWindow, const char* output, const char* first,
                             const char* second, bool overwrite, const FileStamp* expectedFirst);

// JoinWaveChecked without a stamp: 1 when it gave Written, else 0.
int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite);
