#include "cli/FormatDifference.h"

#include <cstdio>
#include <optional>
#include <vector>

#include "cli/Formats.h"

namespace {

// 44100 as "44,100".
std::string Grouped(uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string Hex(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%x", unsigned(value));
    return text;
}

// "name A vs B", or "A vs B name" when the name reads as a unit ("2 vs 6 channels").
void Compare(std::vector<std::string>& lines, const std::string& name, const std::string& a,
             const std::string& b, bool nameAfter = false) {
    if (a == b) return;
    lines.push_back(nameAfter ? a + " vs " + b + " " + name : name + " " + a + " vs " + b);
}

}  // namespace

std::string FormatDifference(const WaveInfo& a, const WaveInfo& b) {
    const WaveFormat& f = a.format;
    const WaveFormat& g = b.format;
    std::vector<std::string> lines;
    Compare(lines, "tag", FormatTagName(f.wFormatTag), FormatTagName(g.wFormatTag));
    Compare(lines, "rate", Grouped(f.nSamplesPerSec), Grouped(g.nSamplesPerSec));
    Compare(lines, "channels", std::to_string(f.nChannels), std::to_string(g.nChannels), true);
    Compare(lines, "bits", std::to_string(f.wBitsPerSample), std::to_string(g.wBitsPerSample),
            true);
    Compare(lines, "block align", std::to_string(f.nBlockAlign), std::to_string(g.nBlockAlign));
    Compare(lines, "bytes a second", Grouped(f.nAvgBytesPerSec), Grouped(g.nAvgBytesPerSec));
    const std::optional<ExtensibleFields> x = ReadExtensible(a), y = ReadExtensible(b);
    if (x && y) {
        Compare(lines, "valid bits", std::to_string(x->validBits), std::to_string(y->validBits));
        Compare(lines, "channel mask", Hex(x->channelMask), Hex(y->channelMask));
        Compare(lines, "sub-format", x->subFormat, y->subFormat);
    }
    if (lines.empty())
        return "a fmt chunk of " + std::to_string(a.fmtBody.size()) + " vs " +
               std::to_string(b.fmtBody.size()) + " bytes";
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "; ") + line;
    return text;
}
