#include "meta/CueFixup.h"

#include <algorithm>
#include <numeric>

namespace {

constexpr size_t kRecordBytes = 24;
// Offsets inside a cue point record.
constexpr size_t kId = 0, kPosition = 4, kChunkId = 8, kChunkStart = 12, kBlockStart = 16,
                 kSampleOffset = 20;

uint32_t Field(const std::array<uint8_t, 24>& record, size_t at) {
    return uint32_t(record[at]) | uint32_t(record[at + 1]) << 8 | uint32_t(record[at + 2]) << 16 |
           uint32_t(record[at + 3]) << 24;
}

void SetField(std::array<uint8_t, 24>& record, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) record[at + i] = uint8_t(v >> (8 * i));
}

bool PositionCountsDataFrames(const std::array<uint8_t, 24>& record) {
    return std::equal(record.begin() + kChunkId, record.begin() + kChunkId + 4, "data") &&
           Field(record, kChunkStart) == 0 && Field(record, kBlockStart) == 0 &&
           Field(record, kPosition) == Field(record, kSampleOffset);
}

// The sorted ids of `ids` without repeats.
std::vector<uint32_t> Distinct(std::vector<uint32_t> ids) {
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    return ids;
}

bool Holds(const std::vector<uint32_t>& ascending, uint32_t id) {
    return std::binary_search(ascending.begin(), ascending.end(), id);
}

}  // namespace

const CarriedPoint* CarriedCue::Find(uint32_t inputId) const {
    const auto before = [&](uint32_t index, uint32_t id) { return kept[index].inputId < id; };
    const auto at = std::lower_bound(byInputId.begin(), byInputId.end(), inputId, before);
    return at != byInputId.end() && kept[*at].inputId == inputId ? &kept[*at] : nullptr;
}

bool CarriedCue::Dropped(uint32_t inputId) const { return Holds(dropped, inputId); }

CarriedCue CarryCue(const Chunk& cue, const FrameWindow& window) {
    CarriedCue carried;
    if (cue.body.size() < 4) return carried;
    carried.total = Get32(cue.body, 0);
    const size_t recordsEnd = 4 + size_t{carried.total} * kRecordBytes;
    if (recordsEnd > cue.body.size()) return carried;
    carried.readable = true;
    carried.tail.assign(cue.body.begin() + recordsEnd, cue.body.end());

    std::vector<uint32_t> leaving;
    carried.kept.reserve(carried.total);
    for (size_t at = 4; at < recordsEnd; at += kRecordBytes) {
        CarriedPoint point;
        std::copy_n(cue.body.begin() + at, kRecordBytes, point.record.begin());
        point.inputId = point.outputId = Field(point.record, kId);
        const uint32_t frame = Field(point.record, kSampleOffset);
        if (!window.Holds(frame) || window.Map(frame) > UINT32_MAX) {
            leaving.push_back(point.inputId);
            continue;
        }
        point.outputFrame = window.Map(frame);
        if (PositionCountsDataFrames(point.record))
            SetField(point.record, kPosition, uint32_t(point.outputFrame));
        SetField(point.record, kSampleOffset, uint32_t(point.outputFrame));
        carried.kept.push_back(point);
    }
    carried.byInputId.resize(carried.kept.size());
    std::iota(carried.byInputId.begin(), carried.byInputId.end(), 0u);
    const auto byId = [&](uint32_t a, uint32_t b) {
        return carried.kept[a].inputId < carried.kept[b].inputId;
    };
    // Recorders number their points in order: then the index is already sorted.
    if (!std::is_sorted(carried.byInputId.begin(), carried.byInputId.end(), byId))
        std::stable_sort(carried.byInputId.begin(), carried.byInputId.end(), byId);
    for (uint32_t id : Distinct(std::move(leaving)))
        if (!carried.Find(id)) carried.dropped.push_back(id);
    return carried;
}

void RenumberAgainst(CarriedCue& second, const std::vector<uint32_t>& taken) {
    // The first point of each id that `taken` lacks keeps it; byInputId lists them first.
    std::vector<bool> keeps(second.kept.size(), false);
    std::vector<uint32_t> used = taken;
    for (size_t i = 0; i < second.byInputId.size(); ++i) {
        const uint32_t index = second.byInputId[i];
        const uint32_t id = second.kept[index].inputId;
        const bool first = i == 0 || second.kept[second.byInputId[i - 1]].inputId != id;
        if (!first || Holds(taken, id)) continue;
        keeps[index] = true;
        used.push_back(id);
    }
    std::sort(used.begin(), used.end());
    // The free ids from 1 up, in order, to the points that must move: a walk along `used`.
    uint32_t nextFree = 1;
    size_t usedAt = 0;
    for (size_t index = 0; index < second.kept.size(); ++index) {
        CarriedPoint& point = second.kept[index];
        if (keeps[index]) continue;
        for (; usedAt < used.size() && used[usedAt] <= nextFree; ++usedAt)
            if (used[usedAt] == nextFree) ++nextFree;
        point.outputId = nextFree++;
        SetField(point.record, kId, point.outputId);
    }
}

std::vector<uint32_t> OutputIds(const CarriedCue& cue) {
    std::vector<uint32_t> ids;
    ids.reserve(cue.kept.size());
    for (const CarriedPoint& point : cue.kept) ids.push_back(point.outputId);
    return Distinct(std::move(ids));
}

std::vector<uint8_t> CueBody(const std::vector<CarriedPoint>& points,
                             const std::vector<CarriedPoint>& more,
                             const std::vector<uint8_t>& tail) {
    std::vector<uint8_t> body(4);
    body.reserve(4 + (points.size() + more.size()) * kRecordBytes + tail.size());
    Set32(body, 0, static_cast<uint32_t>(points.size() + more.size()));
    for (const std::vector<CarriedPoint>* list : {&points, &more})
        for (const CarriedPoint& point : *list)
            body.insert(body.end(), point.record.begin(), point.record.end());
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}
