#include "meta/AdtlFixup.h"

#include <algorithm>
#include <cstring>

namespace {

// One sub-chunk of the list: its header and body, and its pad byte where the list has one.
struct Entry {
    char id[4];
    std::vector<uint8_t> bytes;  // header, body, pad
    uint32_t bodySize = 0;
};

bool NamesPoint(const Entry& entry) {
    const bool kind = std::memcmp(entry.id, "labl", 4) == 0 ||
                      std::memcmp(entry.id, "note", 4) == 0 ||
                      std::memcmp(entry.id, "ltxt", 4) == 0;
    return kind && entry.bodySize >= 4;
}

// The sub-chunks of the list, or false when one claims more bytes than the list holds.
bool SplitEntries(const std::vector<uint8_t>& listBody, std::vector<Entry>* entries) {
    size_t at = 4;
    while (at + 8 <= listBody.size()) {
        Entry entry;
        std::memcpy(entry.id, listBody.data() + at, 4);
        entry.bodySize = Get32(listBody, at + 4);
        const uint64_t bodyEnd = uint64_t{at} + 8 + entry.bodySize;
        if (bodyEnd > listBody.size()) return false;
        const size_t next = std::min<uint64_t>(bodyEnd + (entry.bodySize & 1), listBody.size());
        entry.bytes.assign(listBody.begin() + at, listBody.begin() + next);
        if (entry.bytes.size() % 2 == 1) entry.bytes.push_back(0);  // keeps what follows aligned
        entries->push_back(std::move(entry));
        at = next;
    }
    return at == listBody.size();
}

// Clips an ltxt region of the point at `frame` so that it ends by `outputEnd`.
bool ClipRegion(Entry& entry, uint64_t frame, uint64_t outputEnd, uint32_t pointId,
                ReportLines& report) {
    if (std::memcmp(entry.id, "ltxt", 4) != 0 || entry.bodySize < 8) return false;
    const uint32_t length = Get32(entry.bytes, 12);
    if (frame + length <= outputEnd) return false;
    const uint32_t clipped = static_cast<uint32_t>(outputEnd - frame);
    Set32(entry.bytes, 12, clipped);
    report.push_back("ltxt of cue point " + std::to_string(pointId) + ": " +
                     std::to_string(length) + " → " + std::to_string(clipped) + " frames");
    return true;
}

}  // namespace

bool IsAdtlList(const Chunk& chunk) {
    return HasId(chunk, "LIST") && chunk.body.size() >= 4 &&
           std::memcmp(chunk.body.data(), "adtl", 4) == 0;
}

CarriedAdtl CarryAdtl(const std::vector<uint8_t>& listBody, const CarriedCue& cue,
                      uint64_t outputEnd, bool keepUnnamed, ReportLines& report) {
    CarriedAdtl carried;
    std::vector<Entry> entries;
    if (!SplitEntries(listBody, &entries)) return carried;
    carried.readable = true;
    carried.total = entries.size();
    for (Entry& entry : entries) {
        const CarriedPoint* point = NamesPoint(entry) ? cue.Find(Get32(entry.bytes, 8)) : nullptr;
        if (point) {
            if (point->outputId != point->inputId) {
                Set32(entry.bytes, 8, point->outputId);
                carried.changed = true;
            }
            if (ClipRegion(entry, point->outputFrame, outputEnd, point->outputId, report))
                carried.changed = true;
        } else if (!keepUnnamed || (NamesPoint(entry) && cue.dropped.count(Get32(entry.bytes, 8)))) {
            carried.changed = true;
            continue;
        }
        carried.entries.insert(carried.entries.end(), entry.bytes.begin(), entry.bytes.end());
        ++carried.kept;
    }
    return carried;
}

std::vector<uint8_t> AdtlListBody(const std::vector<uint8_t>& entries) {
    std::vector<uint8_t> body(4 + entries.size());
    std::memcpy(body.data(), "adtl", 4);
    std::copy(entries.begin(), entries.end(), body.begin() + 4);
    return body;
}
