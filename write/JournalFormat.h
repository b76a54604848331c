#pragma once
// The bytes of a journal (write/InPlaceJournal.h): magic "MCJOURN3" (8), state (4), body length
// (4), XXH64 of the body (8), body. The state stands outside the checksum so that it can move by
// one small synced write; the checksum only finds a journal cut short or damaged, it proves
// nothing about who wrote it (that is the owner's check).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "write/InPlaceJournal.h"

constexpr uint32_t kJournalHeaderBytes = 24, kJournalStateAt = 8;

// Where a journal's bytes go: `count` bytes at `at`, the body's in order a piece at a time, then
// the header at 0. False stops the writing (with LastFileError() set by the sink).
using JournalSink = std::function<bool(uint64_t at, const uint8_t* bytes, size_t count)>;
// Where a journal's body is read from: the next `count` bytes, in order. False when it cannot.
using JournalSource = std::function<bool(uint8_t* to, size_t count)>;

// Writes the journal of `record` in `state` through `sink`, holding no more than a piece of it
// in memory, whatever the number of parts. 1 on success; 0 on the sink's failure, or with
// RecordFileError(ENAMETOOLONG) for a name or a folder's path past what a journal holds, or
// EFBIG for a body past the 4 GiB of its size field.
int WriteJournalTo(const InPlaceRecord& record, JournalState state, const JournalSink& sink);
// The whole bytes of the journal of `record` in `state`; empty when WriteJournalTo refuses it.
std::vector<uint8_t> EncodeJournal(const InPlaceRecord& record, JournalState state);

enum class Decoded { Whole, Torn, OtherVersion };
// Decodes a journal of `fileBytes` bytes from its header and its body, read from `body` a field
// at a time: no field is read into memory past its bound (a name, a folder's path, a patch), and
// the record grows only with what the body holds. A known magic with an unknown state, a size
// that is not the file's, a field past its bound or a checksum that fails read as Torn.
Decoded ReadJournalBytes(const uint8_t (&header)[kJournalHeaderBytes], uint64_t fileBytes,
                         const JournalSource& body, InPlaceRecord* record, JournalState* state);

// A name the record gives that a journal called `journalName` may not give, or "" when it
// names only what write/InPlaceJournal.h allows.
std::string NameFault(const InPlaceRecord& record, const std::string& journalName);
