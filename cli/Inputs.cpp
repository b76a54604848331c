#include "cli/Inputs.h"

#include "cli/Errors.h"
#include "cli/Formats.h"
#include "cli/JournalNotes.h"
#include "cli/OpenFaults.h"

int ReadInput(const std::string& path, WaveInfo* info, RecoveryReport* recovered) {
    // A change that a kill interrupted is finished or undone before anything reads the file.
    const RecoveryReport report = RecoverInterruptedWrite(path.c_str());
    if (recovered) *recovered = report;
    // A journal held by a writer at work is not an interrupted change: say who holds the file.
    if (report.result == Recovery::InUse) return FailOn(kExitFailure, path, InUseText(path));
    if (report.Blocks()) return FailOnRecovery(path, report);
    if (report.LeftAlone()) WarnOfJournal(path, report);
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
