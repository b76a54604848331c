#include "cli/JournalNotes.h"

#include <cstring>

#include "cli/Errors.h"

std::string JournalFindingText(const JournalFinding& f) {
    switch (f.fault) {
    case JournalFault::None: return "";
    case JournalFault::SymbolicLink: return "it is a symbolic link";
    case JournalFault::NotRegularFile: return "it is not a regular file";
    case JournalFault::OtherOwner: return "it belongs to another user (uid " + f.subject + ")";
    case JournalFault::WritableByOthers: return "others may write to it";
    case JournalFault::NamesOutside: return "it names " + f.subject + ", which a journal may not";
    case JournalFault::Damaged: return "it is cut short or damaged";
    case JournalFault::OtherVersion: return "another version of marrowcleft wrote it";
    case JournalFault::OtherFile: return "the file is not the one it was written for";
    case JournalFault::OtherBytes: return "the file's bytes are not those it was written for";
    case JournalFault::ChangedSince: return "the file has changed since it was written";
    case JournalFault::UnexpectedState:
        return "the file is in a state the interrupted change cannot have left";
    case JournalFault::FolderReplaced:
        return "the folder " + f.subject + " is not the one it was written for";
    case JournalFault::NameTaken: return f.subject + " is not the file it was written for";
    case JournalFault::InUse: return "another run is using it";
    case JournalFault::Failed:
        return (f.subject.empty() ? std::string() : f.subject + ": ") + std::strerror(f.error);
    }
    return "";
}

const char* RecoveryName(Recovery result) {
    switch (result) {
    case Recovery::NothingToDo: return "nothing";
    case Recovery::Finished: return "finished";
    case Recovery::Undone: return "undone";
    case Recovery::InUse: return "in use";
    case Recovery::Failed: return "failed";
    case Recovery::Untrusted: return "untrusted";
    case Recovery::Stale: return "stale";
    case Recovery::Torn: return "torn";
    }
    return "";
}

void WarnOfJournal(const std::string& path, const RecoveryReport& report) {
    Fail(0, "warning: " + path + ": the journal " + report.journalPath + " is " +
                RecoveryName(report.result) + " (" + JournalFindingText(report.finding) +
                "); it was left as it is and nothing was changed");
}

int FailOnRecovery(const std::string& path, const RecoveryReport& report) {
    return FailOn(kExitFailure, path,
                  "an interrupted change to it could not be finished or undone (" +
                      JournalFindingText(report.finding) + "; journal " + report.journalPath +
                      ")");
}
