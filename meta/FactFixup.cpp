#include "meta/FactFixup.h"

void FixFact(Chunk& fact, uint64_t outputFrames, bool rf64, ReportLines& report) {
    if (fact.body.size() < 4) {
        report.push_back("fact of " + std::to_string(fact.body.size()) +
                         " bytes holds no sample count: kept as it was");
        return;
    }
    const uint32_t before = Get32(fact.body, 0);
    const uint32_t after =
        rf64 || outputFrames > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(outputFrames);
    if (before == after) return;
    Set32(fact.body, 0, after);
    report.push_back("fact samples " + std::to_string(before) + " → " + std::to_string(after));
}
