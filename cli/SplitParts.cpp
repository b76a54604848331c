#include "cli/SplitParts.h"

#include <charconv>

std::optional<std::set<uint64_t>> ParseKeep(std::string_view text) {
    std::set<uint64_t> keep;
    for (;;) {
        const std::string_view item = text.substr(0, text.find(','));
        uint64_t number = 0;
        const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), number);
        if (item.empty() || error != std::errc() || end != item.data() + item.size() ||
            number == 0)
            return std::nullopt;
        keep.insert(number);
        if (item.size() == text.size()) return keep;
        text.remove_prefix(item.size() + 1);
    }
}

std::vector<uint64_t> EveryPoints(uint64_t length, uint64_t frames) {
    std::vector<uint64_t> points;
    for (uint64_t point = length; length > 0 && point < frames; point += length) {
        points.push_back(point);
        if (point > frames - length) break;  // the next would pass the end (or 64 bits)
    }
    return points;
}
