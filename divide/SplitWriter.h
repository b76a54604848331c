#pragma once
// Divides a wave file into parts without touching a sample. Runs on the worker thread of a
// divide; shows nothing itself.
#include <cstdint>

#include "platform/File.h"
#include "platform/Progress.h"
#include "write/WriteResult.h"

struct SplitOutput {
    uint32_t firstFrame;
    uint32_t endFrame;  // exclusive
    char* path;         // a path buffer of kPathBufferBytes
    int32_t discard;    // 1: not kept
};

// Writes every kept output and, in overwrite mode, cuts the source down to the first output
// (renamed to its path) or deletes it when the first is not kept. With `expectedSource`, the
// source must still be the file of that stamp. Refusals change nothing; see WriteResult.
WriteOutcome SplitWaveChecked(ProgressTarget* progressWindow, const char* sourcePath,
                              SplitOutput* outputs, int outputCount, bool overwrite,
                              const FileStamp* expectedSource);

// SplitWaveChecked without a stamp: 1 when it gave Written, else 0.
int SplitWave(ProgressTarget* progressWindow, const char* sourcePath, SplitOutput* outputs,
              int outputCount, int overwrite);
