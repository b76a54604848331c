#include "wave/ChannelLayout.h"

#include <array>
#include <bit>
#include <cctype>

namespace {

constexpr std::array<const char*, 18> kSpeakers = {"FL",  "FR",  "FC",  "LFE", "BL",  "BR",
                                                   "FLC", "FRC", "BC",  "SL",  "SR",  "TC",
                                                   "TFL", "TFC", "TFR", "TBL", "TBC", "TBR"};
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kMaskAt = 20;

bool SameLetters(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) !=
            std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

void Put16(std::vector<uint8_t>& body, size_t at, uint32_t value) {
    body[at] = uint8_t(value);
    body[at + 1] = uint8_t(value >> 8);
}

void Put32(std::vector<uint8_t>& body, size_t at, uint32_t value) {
    Put16(body, at, value);
    Put16(body, at + 2, value >> 16);
}

}  // namespace

const char* SpeakerName(uint32_t speaker) {
    if (!std::has_single_bit(speaker)) return nullptr;
    const int bit = std::countr_zero(speaker);
    return bit < int(kSpeakers.size()) ? kSpeakers[bit] : nullptr;
}

std::optional<uint32_t> SpeakerNamed(std::string_view name) {
    // The front three by the names a stereo or LCR recording calls them.
    constexpr std::array<std::string_view, 3> kFront = {"L", "R", "C"};
    for (size_t i = 0; i < kFront.size(); ++i)
        if (SameLetters(name, kFront[i])) return uint32_t{1} << i;
    for (size_t i = 0; i < kSpeakers.size(); ++i)
        if (SameLetters(name, kSpeakers[i])) return uint32_t{1} << i;
    return std::nullopt;
}

uint32_t SpeakerOfChannel(uint32_t mask, uint16_t channel) {
    for (uint16_t i = 0; mask != 0; ++i, mask &= mask - 1)
        if (i == channel) return mask & (~mask + 1);
    return 0;
}

uint32_t MaskOfSpeakers(const std::vector<uint32_t>& speakers) {
    uint32_t mask = 0;
    for (uint32_t speaker : speakers) {
        // Each speaker above every one before it: set, one bit, and higher than the mask so far.
        if (!std::has_single_bit(speaker) || speaker <= mask) return 0;
        mask |= speaker;
    }
    return mask;
}

std::vector<uint8_t> FmtForChannels(const std::vector<uint8_t>& fmtBody, uint16_t channels,
                                    uint32_t mask) {
    std::vector<uint8_t> body = fmtBody;
    const uint32_t rate = uint32_t(body[4]) | uint32_t(body[5]) << 8 | uint32_t(body[6]) << 16 |
                          uint32_t(body[7]) << 24;
    const uint32_t containerBytes = ((body[14] | body[15] << 8) + 7u) / 8u;
    const uint32_t blockAlign = channels * containerBytes;
    Put16(body, 2, channels);
    Put32(body, 8, rate * blockAlign);
    Put16(body, 12, blockAlign);
    const bool extensible = (body[0] | body[1] << 8) == kTagExtensible;
    if (extensible && body.size() >= kMaskAt + 4) Put32(body, kMaskAt, mask);
    return body;
}
