#include "meta/CueFixup.h"

#include <algorithm>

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

}  // namespace

const CarriedPoint* CarriedCue::Find(uint32_t inputId) const {
    for (const CarriedPoint& point : kept)
        if (point.inputId == inputId) return &point;
    return nullptr;
}

CarriedCue CarryCue(const Chunk& cue, const FrameWindow& window) {
    CarriedCue carried;
    if (cue.body.size() < 4) return carried;
    carried.total = Get32(cue.body, 0);
    const size_t recordsEnd = 4 + size_t{carried.total} * kRecordBytes;
    if (recordsEnd > cue.body.size()) return carried;
    carried.readable = true;
    carried.tail.assign(cue.body.begin() + recordsEnd, cue.body.end());

    std::vector<uint32_t> leaving;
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
    for (uint32_t id : leaving)
        if (!carried.Find(id)) carried.dropped.insert(id);
    return carried;
}

void RenumberAgainst(CarriedCue& second, const std::set<uint32_t>& taken) {
    std::set<uint32_t> used = taken;
    std::vector<CarriedPoint*> renamed;
    for (CarriedPoint& point : second.kept) {
        if (used.insert(point.inputId).second) point.outputId = point.inputId;
        else renamed.push_back(&point);
    }
    uint32_t nextFree = 1;
    for (CarriedPoint* point : renamed) {
        while (used.count(nextFree) != 0) ++nextFree;
        point->outputId = nextFree;
        used.insert(nextFree);
        SetField(point->record, kId, nextFree);
    }
}

std::set<uint32_t> OutputIds(const CarriedCue& cue) {
    std::set<uint32_t> ids;
    for (const CarriedPoint& point : cue.kept) ids.insert(point.outputId);
    return ids;
}

std::vector<uint8_t> CueBody(const std::vector<CarriedPoint>& points,
                             const std::vector<uint8_t>& tail) {
    std::vector<uint8_t> body(4);
    Set32(body, 0, static_cast<uint32_t>(points.size()));
    for (const CarriedPoint& point : points)
        body.insert(body.end(), point.record.begin(), point.record.end());
    body.insert(body.end(), tail.begin(), tail.end());
    return body;
}
