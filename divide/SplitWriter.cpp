#include "divide/SplitWriter.h"

#include <vector>

#include "write/BatchWrite.h"

namespace {

// The kept outputs as the engine's parts. Of two new outputs with one name, the second replaces
// the first, as the window's divide has always let it.
std::vector<PartSpec> KeptParts(const SplitOutput* outputs, int outputCount, bool cutsSource) {
    std::vector<PartSpec> parts;
    for (int i = 0; i < outputCount; ++i) {
        const SplitOutput& output = outputs[i];
        if (output.discard) continue;
        const std::string path = output.path ? output.path : "";
        const bool sameName =
            !parts.empty() && !cutsSource && SamePath(parts.back().path.c_str(), path.c_str());
        if (sameName) parts.pop_back();
        parts.push_back({output.firstFrame, output.endFrame, path});
    }
    return parts;
}

}  // namespace

WriteOutcome SplitWaveChecked(ProgressTarget* progressWindow, const char* sourcePath,
                              SplitOutput* outputs, int outputCount, bool overwrite,
                              const FileStamp* expectedSource, bool fixMetadata) {
    if (outputCount < 0 || (overwrite && outputCount < 1) || (outputCount > 0 && !outputs))
        return Outcome(WriteResult::BadRequest);
    const bool cutsSource = overwrite && !outputs[0].discard;
    const BatchOptions options{.inPlace = cutsSource,
                               .removeSource = overwrite && !cutsSource,
                               .verify = false,
                               .replaceExisting = true,
                               .fixMetadata = fixMetadata,
                               .progress = progressWindow,
                               .expectedSource = expectedSource};
    return SplitIntoParts(sourcePath, KeptParts(outputs, outputCount, cutsSource), options)
        .outcome;
}

int SplitWave(ProgressTarget* progressWindow, const char* sourcePath, SplitOutput* outputs,
              int outputCount, int overwrite) {
    return SplitWaveChecked(progressWindow, sourcePath, outputs, outputCount, overwrite != 0,
                            nullptr)
                   .Ok()
               ? 1
               : 0;
}
