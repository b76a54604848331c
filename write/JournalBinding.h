#pragma once
// What binds a journal to the file it changes in place (write/InPlaceJournal.h): taken from the
// file when a run writes its journal, and checked against the file before a recovery writes to
// it, so that a journal never acts on another file, or on its file in a state the change cannot
// have left.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/File.h"
#include "write/InPlaceJournal.h"

// Fills the record's identity, modification time and digests from the open file as it is before
// the change (the record's sizes, offsets and patches are set): the anchor, the trailing bytes
// as they are, and the result's trailing bytes: `newTrailing` when the change writes new ones,
// else the old ones moved. 1 on success.
int BindToFile(const File& file, const std::vector<uint8_t>* newTrailing, InPlaceRecord* record);

// Why the open file is not one that `state` of the record allows: JournalFault::None when it is
// (OtherFile, OtherBytes, ChangedSince, UnexpectedState, or Failed when it cannot be read).
JournalFault StateFault(const File& file, const InPlaceRecord& record, JournalState state);
