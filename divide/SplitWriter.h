#pragma once
// The window's divide, on the writers' one engine (write/BatchWrite.h), without touching a
// sample. Runs on the worker thread of a divide; shows nothing itself.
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
// (which takes that output's path, over a file there) or removes it when the first is not kept;
// all or nothing, as the engine writes. A file under a new output's name is replaced (the dialog
// has asked); of two kept outputs with one name, the second is written under it. With
// `expectedSource`, the source must still be the file of that stamp; with `fixMetadata`, each
// output's metadata is made true for it (meta/MetaFixups.h), else outputs are byte copies.
// Progress is 0…256 per output, labelled with its path. Refusals change nothing; see
// WriteResult.
WriteOutcome SplitWaveChecked(ProgressTarget* progressWindow, const char* sourcePath,
                              SplitOutput* outputs, int outputCount, bool overwrite,
                              const FileStamp* expectedSource, bool fixMetadata = false);

// SplitWaveChecked without a stamp, writing byte copies: 1 when it gave Written, else 0.
int SplitWave(ProgressTarget* progressWindow, const char* sourcePath, SplitOutput* outputs,
              int outputCount, int overwrite);
