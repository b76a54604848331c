#include "cli/Inputs.h"

#include <cerrno>

#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/OpenFaults.h"
#include "wave/InPlaceChange.h"

int ReadInput(const std::string& path, WaveInfo* info) {
    // A change that a kill interrupted is finished or undone before anything reads the file.
    if (RecoverInterruptedWrite(path.c_str()) == Recovery::Failed)
        return FailOn(kExitFailure, path,
                      // The journal is a writer's at work, not an interrupted one's.
                      LastFileError() == EBUSY
                          ? InUseText(path)
                          : "an interrupted change to it could not be finished or undone");
    const WaveReadResult result = ReadWaveInfo(path.c_str(), info);
    if (result == WaveReadResult::CannotOpen)
        return FailOn(kExitFailure, path, CannotOpenText(path));
    if (result != WaveReadResult::Read) return FailOn(kExitFailure, path, ReadFaultText(result));
    return kExitOk;
}

int ReadSoundInput(const std::string& path, WaveInfo* info) {
    if (const int code = ReadInput(path, info)) return code;
    if (const std::optional<std::string> refusal = FormatRefusalText(*info))
        return FailOn(kExitFailure, path, *refusal);
    if (const std::optional<std::string> damage = DamageText(*info))
        return FailOn(kExitFailure, path, *damage + "; repair it first");
    return kExitOk;
}
