#include "meta/SmplFixup.h"

namespace {

constexpr size_t kSmpteOffsetAt = 24;
constexpr size_t kLoopCountAt = 28;
constexpr size_t kLoopsAt = 36;
constexpr size_t kLoopBytes = 24;
constexpr size_t kLoopStart = 8, kLoopEnd = 12;  // inside a loop record

bool Carry(const FrameWindow& window, uint32_t start, uint32_t end) {
    return start >= window.begin && end < window.end && start <= end &&
           window.Map(end) <= UINT32_MAX;
}

}  // namespace

void FixSmpl(Chunk& smpl, const FrameWindow& window, FixupReport& report) {
    const std::vector<uint8_t>& body = smpl.body;
    const uint64_t loops = body.size() >= kLoopsAt ? Get32(body, kLoopCountAt) : 0;
    const uint64_t loopsEnd = kLoopsAt + loops * kLoopBytes;
    if (body.size() < kLoopsAt || loopsEnd > body.size()) {
        report.push_back({.note = FixupNote::Unreadable, .chunk = "smpl", .field = "loops",
                          .bytes = body.size()});
        return;
    }
    std::vector<uint8_t> out(body.begin(), body.begin() + kLoopsAt);
    uint32_t kept = 0;
    for (size_t at = kLoopsAt; at < loopsEnd; at += kLoopBytes) {
        const uint32_t start = Get32(body, at + kLoopStart), end = Get32(body, at + kLoopEnd);
        if (!Carry(window, start, end)) continue;
        const size_t to = out.size();
        out.insert(out.end(), body.begin() + at, body.begin() + at + kLoopBytes);
        Set32(out, to + kLoopStart, uint32_t(window.Map(start)));
        Set32(out, to + kLoopEnd, uint32_t(window.Map(end)));
        ++kept;
    }
    out.insert(out.end(), body.begin() + loopsEnd, body.end());
    Set32(out, kLoopCountAt, kept);

    const bool moved = window.begin != window.outputStart;
    if (kept != loops || (moved && kept > 0))
        report.push_back({.note = FixupNote::Kept, .chunk = "smpl", .field = "loops",
                          .before = std::to_string(loops), .after = std::to_string(kept)});
    if (moved && Get32(body, kSmpteOffsetAt) != 0)
        report.push_back({.note = FixupNote::Stale, .chunk = "smpl", .field = "SMPTE offset"});
    smpl.body = std::move(out);
}
