#pragma once
// The join of two wave files, fresh or in place, that the join writer and the batch join share.
#include "platform/File.h"
#include "platform/Progress.h"
#include "write/WriteResult.h"

// As JoinWaveChecked (join/JoinWriter.h) says.
WriteOutcome JoinPair(ProgressTarget* progressWindow, const char* output, const char* first,
                      const char* second, bool overwrite, const FileStamp* expectedFirst);
