#pragma once
// Journals beside a wave file that no command may act on: written by another user, reached
// through a link, writable by others, naming files outside their folder, bound to another file
// or to the file as it no longer is, cut short or garbage. Each case lays out a folder; every
// command that reads or writes the file must leave all of it byte for byte as it was.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/support/RiffBuilder.h"
#include "write/InPlaceChange.h"

// The folder of a case: in/song.wav (the file a command is given) with in/notes.txt beside it,
// outside/notes.txt and outside/thesis.txt next to in/, and the journal in/.song.wav.mcjournal.
struct CraftedFolder {
    TempDir dir;
    std::string in = dir.File("in"), outside = dir.File("outside");
    std::string song = in + "/song.wav";
    std::string journal = in + "/.song.wav.mcjournal";
    CraftedFolder();
};

struct CraftedCase {
    const char* name;
    Recovery found;  // what the recovery of song.wav reports
    std::function<void(CraftedFolder&)> craft;  // drops the journal (and whatever it needs)
};

// Every case, in a table.
std::vector<CraftedCase> CraftedJournalCases();

// Every entry under `folder`, hidden ones too: a file's bytes, a link's target, "<folder>".
std::map<std::string, std::vector<uint8_t>> FolderSnapshot(const std::string& folder);

// The record of a cut of `path` (a song.wav of this fixture) to its first `keptFrames` frames, as
// a run writes it, bound to the file as it is now; and its journal in `state`.
InPlaceRecord GenuineCutRecord(const std::string& path, uint32_t keptFrames);
std::vector<uint8_t> GenuineCutJournal(const std::string& path, uint32_t keptFrames,
                                       JournalState state);
