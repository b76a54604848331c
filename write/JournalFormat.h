#pragma once
// The bytes of a journal (write/InPlaceJournal.h): magic "MCJOURN3" (8), state (4), body length
// (4), XXH64 of the body (8), body. The state stands outside the checksum so that it can move by
// one small synced write; the checksum only finds a journal cut short or damaged, it proves
// nothing about who wrote it (that is the owner's check).
#include <cstdint>
#include <string>
#include <vector>

#include "write/InPlaceJournal.h"

constexpr uint32_t kJournalHeaderBytes = 24, kJournalStateAt = 8;
constexpr uint32_t kMostJournalBodyBytes = 16 << 20;

std::vector<uint8_t> EncodeJournal(const InPlaceRecord& record, JournalState state);

enum class Decoded { Whole, Torn, OtherVersion };
// Decodes a whole journal's bytes. A known magic with an unknown state reads as Torn.
Decoded DecodeJournal(const std::vector<uint8_t>& bytes, InPlaceRecord* record,
                      JournalState* state);

// A name the record gives that a journal called `journalName` may not give, or "" when it
// names only what write/InPlaceJournal.h allows.
std::string NameFault(const InPlaceRecord& record, const std::string& journalName);
