#include "cli/SplitParts.h"

#include <charconv>

namespace {

PartPlan Part(uint64_t firstFrame, uint64_t endFrame) {
    PartPlan part;
    part.firstFrame = firstFrame;
    part.endFrame = endFrame;
    return part;
}

}  // namespace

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

std::vector<PartPlan> PartsAt(const std::vector<uint64_t>& points, uint64_t frames) {
    std::vector<PartPlan> parts;
    uint64_t first = 0;
    for (uint64_t point : points) {
        parts.push_back(Part(first, point));
        first = point;
    }
    parts.push_back(Part(first, frames));
    return parts;
}
