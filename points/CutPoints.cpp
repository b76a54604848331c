#include "points/CutPoints.h"

#include <algorithm>

std::vector<CutPoint> MergePoints(const std::vector<std::vector<CutPoint>>& sources) {
    std::vector<CutPoint> all;
    for (const std::vector<CutPoint>& source : sources) all.insert(all.end(), source.begin(), source.end());
    // Stable: among points at one frame, the order of the sources decides whose label stays.
    std::stable_sort(all.begin(), all.end(),
                     [](const CutPoint& a, const CutPoint& b) { return a.frame < b.frame; });
    std::vector<CutPoint> merged;
    for (CutPoint& point : all) {
        if (!merged.empty() && merged.back().frame == point.frame) {
            if (merged.back().label.empty()) merged.back().label = std::move(point.label);
            continue;
        }
        merged.push_back(std::move(point));
    }
    if (!merged.empty() && merged.front().frame == 0 && merged.front().label.empty())
        merged.erase(merged.begin());
    return merged;
}

const CutPoint* FirstPastEnd(const std::vector<CutPoint>& points, uint64_t frames) {
    for (const CutPoint& point : points)
        if (point.frame > frames) return &point;
    return nullptr;
}

std::vector<uint64_t> CutFrames(const std::vector<CutPoint>& points, uint64_t frames) {
    std::vector<uint64_t> cuts;
    for (const CutPoint& point : points)
        if (point.frame > 0 && point.frame < frames) cuts.push_back(point.frame);
    return cuts;
}

std::string LabelAt(const std::vector<CutPoint>& points, uint64_t firstFrame) {
    const auto at = std::lower_bound(
        points.begin(), points.end(), firstFrame,
        [](const CutPoint& point, uint64_t frame) { return point.frame < frame; });
    return at != points.end() && at->frame == firstFrame ? at->label : std::string();
}
