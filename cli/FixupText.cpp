#include "cli/FixupText.h"

namespace {

// What a chunk that cannot be read lacks, as its line says it.
std::string Unreadable(const FixupRecord& r) {
    const std::string start = r.chunk + " of " + std::to_string(r.bytes) + " bytes ";
    if (r.chunk == "bext") return start + "holds no TimeReference: kept as it was";
    if (r.chunk == "fact") return start + "holds no sample count: kept as it was";
    if (r.chunk == "MD5") return start + "is no 16-byte digest: kept as it was";
    if (r.chunk == "smpl") return start + "is shorter than its loops: kept as it was";
    if (r.chunk == "cue") return start + "is shorter than its count: kept as it was, with its adtl";
    return start + "is damaged: kept as it was";
}

std::string LeftOut(const FixupRecord& r) {
    if (r.chunk == "cue") return "cue of " + r.file + " is shorter than its count: its points left out";
    return r.chunk + " of " + r.file + " is damaged: left out";
}

std::string Kept(const FixupRecord& r) {
    std::string line = r.chunk + ": " + r.after + " of " + r.before + " " + r.field + " kept";
    if (!r.file.empty()) line += ", " + std::to_string(r.added) + " from " + r.file;
    if (r.after == "0" && r.chunk == "cue") line += ", chunk left out";
    if (r.after == "0" && r.chunk == "adtl") line += ", list left out";
    return line;
}

std::string Stale(const FixupRecord& r) {
    std::string line = r.chunk + " " + r.field + (r.before.empty() ? "" : " " + r.before) +
                       " kept, no longer matches the part";
    if (r.shiftFrames != 0)
        line += " (it starts " + std::to_string(r.shiftFrames) + " frames later)";
    return line;
}

}  // namespace

std::string FixupLine(const FixupRecord& r) {
    switch (r.note) {
    case FixupNote::Changed:
        return r.chunk + (r.field.empty() ? "" : " " + r.field) + " " + r.before + " → " + r.after;
    case FixupNote::Renumbered:
        return "cue point " + r.before + " of " + r.file + " → " + r.after;
    case FixupNote::Clipped:
        return r.chunk + " of " + r.field + ": " + r.before + " → " + r.after + " frames";
    case FixupNote::Unreadable: return Unreadable(r);
    case FixupNote::LeftOut: return LeftOut(r);
    case FixupNote::Kept: return Kept(r);
    case FixupNote::Stale: return Stale(r);
    case FixupNote::NoLongerMeasured: return r.chunk + " " + r.field + " kept, no longer measured";
    }
    return r.chunk;
}

std::vector<std::string> FixupLines(const FixupReport& report) {
    std::vector<std::string> lines;
    for (const FixupRecord& record : report) lines.push_back(FixupLine(record));
    return lines;
}
