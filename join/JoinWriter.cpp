#include "join/JoinWriter.h"

#include "write/BatchWrite.h"

WriteOutcome JoinWaveChecked(ProgressTarget* progressWindow, const char* output, const char* first,
                             const char* second, bool overwrite, const FileStamp* expectedFirst,
                             bool fixMetadata) {
    if (!first || !second) return Outcome(WriteResult::BadRequest);
    // In place with no other name, the first file keeps its own.
    if (overwrite && !output) output = first;
    const BatchOptions options{.inPlace = overwrite,
                               .verify = false,
                               .replaceExisting = true,
                               .fixMetadata = fixMetadata,
                               .progress = progressWindow,
                               .expectedSource = expectedFirst};
    return JoinFiles(output, {first, second}, options).outcome;
}

int JoinWave(ProgressTarget* progressWindow, const char* outputPath, const char* firstPath,
             const char* secondPath, int overwrite) {
    return JoinWaveChecked(progressWindow, outputPath, firstPath, secondPath, overwrite != 0,
                           nullptr)
                   .Ok()
               ? 1
               : 0;
}
