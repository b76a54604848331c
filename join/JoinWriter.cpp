#include "join/JoinWriter.h"

#include "write/PairJoin.h"

WriteOutcome JoinWaveChecked(ProgressTarget* progressWindow, const char* output, const char* first,
                             const char* second, bool overwrite, const FileStamp* expectedFirst) {
    return JoinPair(progressWindow, output, first, second, overwrite, expectedFirst);
}

int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite) {
    return JoinWaveChecked(progressWindow, outputPath, firstPath, secondPath, overwrite != 0,
                           nullptr)
                   .Ok()
               ? 1
               : 0;
}
