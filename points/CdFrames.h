#pragma once
// Times in 75ths of a second, as cue sheets (MM:SS:FF) and cuebreakpoints (M:SS.FF) write
// them: the CD's sectors. Exact integer arithmetic, halves rounded up. Pure functions.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A time in whole 75ths of a second.
struct CdTime {
    uint64_t minutes = 0;
    uint32_t seconds = 0;  // below 60
    uint32_t sectors = 0;  // below 75
};

// The frame of `time` at `rate`: (minutes × 60 + seconds) × rate + round(sectors × rate ÷ 75).
// Nothing past 64 bits.
std::optional<uint64_t> FrameOfCdTime(const CdTime& time, uint32_t rate);

// The nearest 75th of a second to `frame` (halves up); *exact (may be null) says whether it is
// the frame itself, read back.
CdTime CdTimeOfFrame(uint64_t frame, uint32_t rate, bool* exact);

// A point that a format in 75ths could not hold as it is: written at the nearest 75th, or left
// out when that is where the point before it was written.
struct RoundedPoint {
    uint64_t frame = 0;
    std::string writtenAs;
    bool leftOut = false;
};

// "MM:SS:FF" (cue sheets; minutes at least two digits) and "M:SS.FF" (cuebreakpoints).
std::string CueSheetTime(const CdTime& time);
std::string BreakpointTime(const CdTime& time);

// Reads minutes, two digits of seconds below 60 and two digits of 75ths below 75, with `first`
// after the minutes and `second` after the seconds (':' and ':' for cue sheets, ':' and '.' for
// breakpoints). Nothing when the text is not that.
std::optional<CdTime> ParseCdTime(std::string_view text, char first, char second);
