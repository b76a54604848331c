#include "points/CdFrames.h"

#include <charconv>
#include <cstdio>

namespace {

constexpr uint64_t kSectorsPerSecond = 75;

std::optional<uint64_t> Digits(std::string_view text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    return value;
}

}  // namespace

std::optional<uint64_t> FrameOfCdTime(const CdTime& time, uint32_t rate) {
    const unsigned __int128 whole = (unsigned __int128)time.minutes * 60 + time.seconds;
    const unsigned __int128 frame =
        whole * rate + (2 * (unsigned __int128)time.sectors * rate + kSectorsPerSecond) /
                           (2 * kSectorsPerSecond);
    if (frame > UINT64_MAX) return std::nullopt;
    return uint64_t(frame);
}

CdTime CdTimeOfFrame(uint64_t frame, uint32_t rate, bool* exact) {
    const unsigned __int128 scaled = (unsigned __int128)frame * kSectorsPerSecond;
    const uint64_t all = uint64_t((2 * scaled + rate) / (2 * (unsigned __int128)rate));
    if (exact) *exact = scaled % rate == 0;
    return CdTime{.minutes = all / kSectorsPerSecond / 60,
                  .seconds = uint32_t(all / kSectorsPerSecond % 60),
                  .sectors = uint32_t(all % kSectorsPerSecond)};
}

std::string CueSheetTime(const CdTime& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%02llu:%02u:%02u", (unsigned long long)time.minutes,
                  time.seconds, time.sectors);
    return text;
}

std::string BreakpointTime(const CdTime& time) {
    char text[48];
    std::snprintf(text, sizeof text, "%llu:%02u.%02u", (unsigned long long)time.minutes,
                  time.seconds, time.sectors);
    return text;
}

std::optional<CdTime> ParseCdTime(std::string_view text, char first, char second) {
    const size_t at = text.find(first);
    if (at == std::string_view::npos || text.size() != at + 6 || text[at + 3] != second)
        return std::nullopt;
    const std::optional<uint64_t> minutes = Digits(text.substr(0, at));
    const std::optional<uint64_t> seconds = Digits(text.substr(at + 1, 2));
    const std::optional<uint64_t> sectors = Digits(text.substr(at + 4, 2));
    if (!minutes || !seconds || !sectors || *seconds >= 60 || *sectors >= kSectorsPerSecond)
        return std::nullopt;
    return CdTime{*minutes, uint32_t(*seconds), uint32_t(*sectors)};
}
