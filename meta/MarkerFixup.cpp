#include "meta/MarkerFixup.h"

#include <algorithm>

#include "meta/AdtlFixup.h"
#include "meta/CueFixup.h"

namespace {

const Chunk* FirstCue(const std::vector<Chunk>& chunks) {
    for (const Chunk& chunk : chunks)
        if (HasId(chunk, "cue ")) return &chunk;
    return nullptr;
}

// The points of the second file, renumbered against the first's; none when it has no
// readable cue.
CarriedCue CarrySecondCue(const SecondMarkers& second, const CarriedCue& first,
                          FixupReport& report) {
    const Chunk* cue = FirstCue(second.chunks);
    if (!cue) return {};
    CarriedCue carried = CarryCue(*cue, second.window);
    if (!carried.readable) {
        report.push_back(
            {.note = FixupNote::LeftOut, .chunk = "cue", .field = "points", .file = second.name});
        return {};
    }
    RenumberAgainst(carried, OutputIds(first));
    for (const CarriedPoint& point : carried.kept)
        if (point.outputId != point.inputId)
            report.push_back({.note = FixupNote::Renumbered, .chunk = "cue", .field = "point",
                              .before = std::to_string(point.inputId),
                              .after = std::to_string(point.outputId), .file = second.name});
    return carried;
}

// The adtl entries of the second file's kept points, renamed and clipped.
std::vector<uint8_t> SecondEntries(const SecondMarkers& second, const CarriedCue& cue,
                                   FixupReport& report) {
    std::vector<uint8_t> entries;
    for (const Chunk& chunk : second.chunks) {
        if (!IsAdtlList(chunk)) continue;
        CarriedAdtl carried = CarryAdtl(chunk.body, cue, second.window.OutputEnd(), false, report);
        if (!carried.readable)
            report.push_back({.note = FixupNote::LeftOut, .chunk = "adtl", .field = "entries",
                              .file = second.name});
        entries.insert(entries.end(), carried.entries.begin(), carried.entries.end());
    }
    return entries;
}

// Rewrites each adtl list of the output, marking the ones left empty in `remove`; the second
// file's entries join the first list. Returns false when there was no list to take them.
bool FixAdtlLists(std::vector<Chunk>& chunks, const CarriedCue& cue, uint64_t outputEnd,
                  const std::vector<uint8_t>& added, std::vector<bool>& remove,
                  FixupReport& report) {
    bool addedPlaced = false;
    for (size_t i = 0; i < chunks.size(); ++i) {
        Chunk& chunk = chunks[i];
        if (!IsAdtlList(chunk)) continue;
        CarriedAdtl carried = CarryAdtl(chunk.body, cue, outputEnd, true, report);
        if (!carried.readable) {
            report.push_back({.note = FixupNote::Unreadable, .chunk = "adtl", .field = "entries",
                              .bytes = chunk.body.size()});
            continue;
        }
        if (!addedPlaced && !added.empty()) {
            carried.entries.insert(carried.entries.end(), added.begin(), added.end());
            carried.changed = addedPlaced = true;
        }
        if (!carried.changed) continue;
        remove[i] = carried.entries.empty();
        if (remove[i] || carried.kept < carried.total)
            report.push_back({.note = FixupNote::Kept, .chunk = "adtl", .field = "entries",
                              .before = std::to_string(carried.total),
                              .after = std::to_string(carried.kept)});
        chunk.body = AdtlListBody(carried.entries);
    }
    return addedPlaced || added.empty();
}

void ReportPoints(const CarriedCue& first, const CarriedCue& second, const std::string& secondName,
                  bool moved, FixupReport& report) {
    if (!first.readable && !second.readable) return;
    const size_t kept = first.kept.size() + second.kept.size();
    const size_t total = size_t{first.total} + second.total;
    if (kept == total && !moved && second.total == 0) return;
    report.push_back({.note = FixupNote::Kept, .chunk = "cue", .field = "points",
                      .before = std::to_string(total), .after = std::to_string(kept),
                      .file = second.total > 0 ? secondName : "",
                      .added = second.kept.size()});
}

std::vector<Chunk> WithoutRemoved(std::vector<Chunk>& chunks, const std::vector<bool>& remove) {
    std::vector<Chunk> kept;
    for (size_t i = 0; i < chunks.size(); ++i)
        if (!remove[i]) kept.push_back(std::move(chunks[i]));
    return kept;
}

}  // namespace

void FixMarkers(std::vector<Chunk>& chunks, const FrameWindow& window,
                const SecondMarkers* second, FixupReport& report) {
    const auto cueAt = std::find_if(chunks.begin(), chunks.end(),
                                    [](const Chunk& c) { return HasId(c, "cue "); });
    const size_t cueIndex = size_t(cueAt - chunks.begin());
    CarriedCue first;
    if (cueAt != chunks.end()) {
        first = CarryCue(*cueAt, window);
        if (!first.readable) {
            report.push_back({.note = FixupNote::Unreadable, .chunk = "cue", .field = "points",
                              .bytes = cueAt->body.size()});
            return;
        }
    }
    const CarriedCue secondCue = second ? CarrySecondCue(*second, first, report) : CarriedCue{};
    const std::vector<uint8_t> added = second ? SecondEntries(*second, secondCue, report)
                                              : std::vector<uint8_t>{};
    ReportPoints(first, secondCue, second ? second->name : std::string(),
                 window.begin != window.outputStart, report);

    const bool noPoints = first.kept.empty() && secondCue.kept.empty();
    std::vector<bool> remove(chunks.size(), false);
    if (first.readable) {
        chunks[cueIndex].body = CueBody(first.kept, secondCue.kept, first.tail);
        remove[cueIndex] = noPoints && first.total > 0 && first.tail.empty();
    }
    const bool listWanted = !FixAdtlLists(chunks, first, window.OutputEnd(), added, remove, report);
    if (!first.readable && !noPoints) {
        chunks.push_back(MakeChunk("cue ", CueBody(first.kept, secondCue.kept, {})));
        remove.push_back(false);
    }
    if (listWanted) {
        chunks.push_back(MakeChunk("LIST", AdtlListBody(added)));
        remove.push_back(false);
    }
    chunks = WithoutRemoved(chunks, remove);
}
