#pragma once
// The window's join, on the writers' one engine (write/BatchWrite.h): the samples of a second
// wave file appended to those of a first one. Runs on the worker thread of a join; shows
// nothing itself.
#include "platform/File.h"
#include "platform/Progress.h"
#include "write/WriteResult.h"

// Normal mode writes a new file at `output` (over a file there: the dialog has asked). Overwrite
// mode extends the first file in place and then gives it the name `output` when that names
// another file (replacing a file there); the second file is only read, its deletion is the
// caller's. With `expectedFirst`, the first file must still be the file of that stamp; with
// `fixMetadata`, the result's metadata is made true for it (meta/MetaFixups.h), else it is a
// byte copy. Progress is 0…256 through the result, labelled with `output`. Refusals change
// nothing; see WriteResult.
WriteOutcome JoinWaveChecked(ProgressTarget* progressWindow, const char* output, const char* first,
                             const char* second, bool overwrite, const FileStamp* expectedFirst,
                             bool fixMetadata = false);

// JoinWaveChecked without a stamp, writing a byte copy: 1 when it gave Written, else 0.
int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite);
