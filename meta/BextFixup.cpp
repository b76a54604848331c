#include "meta/BextFixup.h"

#include <cstdint>

namespace {

constexpr size_t kTimeReferenceAt = 338;
constexpr size_t kVersionAt = 346;
constexpr size_t kLoudnessAt = 412;  // five 16-bit fields, after the 64-byte UMID
// What the broadcast-wave rules put in a loudness field that was not measured.
constexpr uint16_t kLoudnessUnused = 0x7FFF;

const char* const kLoudnessNames[] = {"LoudnessValue", "LoudnessRange", "MaxTruePeakLevel",
                                      "MaxMomentaryLoudness", "MaxShortTermLoudness"};

void ReportStaleLoudness(const std::vector<uint8_t>& body, FixupReport& report) {
    if (body.size() < kLoudnessAt + 10 || Get16(body, kVersionAt) < 2) return;
    std::string names;
    for (size_t i = 0; i < 5; ++i) {
        if (Get16(body, kLoudnessAt + 2 * i) == kLoudnessUnused) continue;
        names += names.empty() ? "" : ", ";
        names += kLoudnessNames[i];
    }
    if (!names.empty())
        report.push_back({.note = FixupNote::NoLongerMeasured, .chunk = "bext", .field = names});
}

}  // namespace

void FixBext(Chunk& bext, uint64_t startShift, FixupReport& report) {
    std::vector<uint8_t>& body = bext.body;
    if (body.size() < kTimeReferenceAt + 8) {
        report.push_back({.note = FixupNote::Unreadable, .chunk = "bext",
                          .field = "TimeReference", .bytes = body.size()});
        return;
    }
    const uint64_t before = Get64(body, kTimeReferenceAt);
    if (startShift != 0 && before <= UINT64_MAX - startShift) {
        const uint64_t after = before + startShift;
        Set64(body, kTimeReferenceAt, after);
        report.push_back({.chunk = "bext", .field = "TimeReference",
                          .before = std::to_string(before), .after = std::to_string(after)});
    }
    ReportStaleLoudness(body, report);
}
