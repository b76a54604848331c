#pragma once
// What the command line says of the journal of an interrupted change it finds beside a file:
// one line of English, on stderr.
#include <string>

#include "write/InPlaceChange.h"

// What was found, as a clause: "it belongs to another user (uid 1001)".
std::string JournalFindingText(const JournalFinding& finding);
// "untrusted", "stale", "torn", "in use", "failed", "finished" or "undone" (JSON's "found").
const char* RecoveryName(Recovery result);
// Prints the warning for a journal beside `path` that nothing acted on (report.LeftAlone()):
// "marrowcleft-cli: warning: PATH: ...; it was left as it is and nothing was changed".
void WarnOfJournal(const std::string& path, const RecoveryReport& report);
// The refusal of a file whose recovery could not be done (report.Blocks()); returns exit 1.
int FailOnRecovery(const std::string& path, const RecoveryReport& report);
