#pragma once
// Mends a wave file that a recorder which lost power, a stream to a pipe or a copy cut short
// left unfinished: the whole frames that are there become the data (a partial last frame is
// dropped, a pad byte added when they are odd), the size fields say so, and the file becomes
// RF64 when its sizes pass 32 bits. Every other byte stays the source's. Runs on the calling
// thread; shows nothing.
#include <cstdint>
#include <vector>

#include "wave/WaveInfo.h"
#include "write/WriteResult.h"

// What a repaired file looks like.
struct RepairLayout {
    uint64_t dataOffset = 0;  // of the first sample byte in the repaired file
    uint64_t dataBytes = 0;   // the whole frames that are there
    uint64_t frames = 0;
    Container container = Container::Riff;
    bool convertJunk = false;  // a leading JUNK (or ds64) of at least 28 bytes becomes ds64
    bool insertDs64 = false;   // a 36-byte ds64 chunk goes after "WAVE": every later byte moves
    uint64_t FileSize() const { return dataOffset + dataBytes + (dataBytes & 1); }
};
// The layout of the repair of a damaged file (info.damage not None).
RepairLayout PlanRepair(const WaveInfo& info);

// One write of the repair into the header, at an offset of the repaired file. In place they are
// written together: as one write when they lie in one page, else under a journal that finishes
// them after a kill; the file reads as the damaged file or as the repaired one, never between.
struct HeaderEdit {
    uint64_t offset = 0;
    std::vector<uint8_t> bytes;
};
std::vector<HeaderEdit> RepairEdits(const WaveInfo& info, const RepairLayout& layout);

// Writes the repaired file under a temporary name beside `outputPath` and renames it over that
// name when it is complete and synced; the source is only read. A sound source (nothing to
// repair) is written as it is, cloned where the filesystem shares blocks. OutputIsInput when
// both paths name one file.
WriteOutcome RepairToCopy(const char* sourcePath, const char* outputPath);
// Repairs the file itself: the partial frame cut and the pad byte written first, then the size
// fields together. BadRequest for a sound file and for one whose repair would move every byte
// (RF64 without a leading JUNK to take the ds64), JournalLeft when a journal nothing acted on is
// beside it; the file is then untouched.
WriteOutcome RepairInPlace(const char* path);
