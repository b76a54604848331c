#include "meta/FactFixup.h"

void FixFact(Chunk& fact, uint64_t outputFrames, bool rf64, FixupReport& report) {
    if (fact.body.size() < 4) {
        report.push_back({.note = FixupNote::Unreadable, .chunk = "fact", .field = "samples",
                          .bytes = fact.body.size()});
        return;
    }
    const uint32_t before = Get32(fact.body, 0);
    const uint32_t after =
        rf64 || outputFrames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(outputFrames);
    if (before == after) return;
    Set32(fact.body, 0, after);
    report.push_back({.chunk = "fact", .field = "samples", .before = std::to_string(before),
                      .after = std::to_string(after)});
}
