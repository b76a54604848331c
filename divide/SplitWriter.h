#pragma once
// Divides a wave file into parts without touching a sample. Runs on the worker thread of a
// divide; shows nothing itself. Returns 1 when every kept output was written (and, in
// overwrite mode, the source cut or deleted), 0 on any failure.
#include <cstdint>

#include "platform/Progress.h"

struct SplitOutput {
    uint32_t firstFrame;
    uint32_t endFrame;  // exclusive
    char* path;         // 260-byte buffer
    int32_t discard;    // 1: not kept
};

int SplitWave(ProgressTarget* progressWindow, const char* sourcePath, SplitOutput* outputs,
              int outputCount, int overwrite);
