#include "meta/AdtlFixup.h"

#include <algorithm>
#include <cstring>

namespace {

// One sub-chunk of the list: its bytes [at, next) in the list body (header, body, and its pad
// byte where the list has one).
struct Entry {
    size_t at = 0, next = 0;
    uint32_t bodySize = 0;
};

bool IdIs(const std::vector<uint8_t>& bytes, size_t at, const char* id) {
    return std::memcmp(bytes.data() + at, id, 4) == 0;
}

bool NamesPoint(const std::vector<uint8_t>& list, const Entry& entry) {
    const bool kind = IdIs(list, entry.at, "labl") || IdIs(list, entry.at, "note") ||
                      IdIs(list, entry.at, "ltxt");
    return kind && entry.bodySize >= 4;
}

// The sub-chunks of the list, or false when one claims more bytes than the list holds.
bool SplitEntries(const std::vector<uint8_t>& listBody, std::vector<Entry>* entries) {
    size_t at = 4;
    while (at + 8 <= listBody.size()) {
        Entry entry;
        entry.at = at;
        entry.bodySize = Get32(listBody, at + 4);
        const uint64_t bodyEnd = uint64_t{at} + 8 + entry.bodySize;
        if (bodyEnd > listBody.size()) return false;
        entry.next = std::min<uint64_t>(bodyEnd + (entry.bodySize & 1), listBody.size());
        entries->push_back(entry);
        at = entry.next;
    }
    return at == listBody.size();
}

// Clips the ltxt region at `at` in `bytes` of the point at `frame` so that it ends by
// `outputEnd`.
bool ClipRegion(std::vector<uint8_t>& bytes, size_t at, uint32_t bodySize, uint64_t frame,
                uint64_t outputEnd, uint32_t pointId, FixupReport& report) {
    if (!IdIs(bytes, at, "ltxt") || bodySize < 8) return false;
    const uint32_t length = Get32(bytes, at + 12);
    if (frame + length <= outputEnd) return false;
    const uint32_t clipped = static_cast<uint32_t>(outputEnd - frame);
    Set32(bytes, at + 12, clipped);
    report.push_back({.note = FixupNote::Clipped, .chunk = "ltxt",
                      .field = "cue point " + std::to_string(pointId),
                      .before = std::to_string(length), .after = std::to_string(clipped)});
    return true;
}

}  // namespace

bool IsAdtlList(const Chunk& chunk) {
    return HasId(chunk, "LIST") && chunk.body.size() >= 4 &&
           std::memcmp(chunk.body.data(), "adtl", 4) == 0;
}

CarriedAdtl CarryAdtl(const std::vector<uint8_t>& listBody, const CarriedCue& cue,
                      uint64_t outputEnd, bool keepUnnamed, FixupReport& report) {
    CarriedAdtl carried;
    std::vector<Entry> entries;
    if (!SplitEntries(listBody, &entries)) return carried;
    carried.readable = true;
    carried.total = entries.size();
    carried.entries.reserve(listBody.size());
    for (const Entry& entry : entries) {
        const bool names = NamesPoint(listBody, entry);
        const uint32_t pointId = names ? Get32(listBody, entry.at + 8) : 0;
        const CarriedPoint* point = names ? cue.Find(pointId) : nullptr;
        if (!point && (!keepUnnamed || (names && cue.Dropped(pointId)))) {
            carried.changed = true;
            continue;
        }
        const size_t to = carried.entries.size();
        carried.entries.insert(carried.entries.end(), listBody.begin() + long(entry.at),
                               listBody.begin() + long(entry.next));
        // A list that ends without the last pad byte: it is added, to keep what follows aligned.
        if ((entry.next - entry.at) % 2 == 1) carried.entries.push_back(0);
        ++carried.kept;
        if (!point) continue;
        if (point->outputId != point->inputId) {
            Set32(carried.entries, to + 8, point->outputId);
            carried.changed = true;
        }
        if (ClipRegion(carried.entries, to, entry.bodySize, point->outputFrame, outputEnd,
                       point->outputId, report))
            carried.changed = true;
    }
    return carried;
}

std::vector<uint8_t> AdtlListBody(const std::vector<uint8_t>& entries) {
    std::vector<uint8_t> body(4 + entries.size());
    std::memcpy(body.data(), "adtl", 4);
    std::copy(entries.begin(), entries.end(), body.begin() + 4);
    return body;
}
