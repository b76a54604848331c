#include "cli/SplitReport.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/Errors.h"
#include "cli/OutputChecks.h"

namespace fs = std::filesystem;

namespace {

constexpr uint64_t kMaxReportBytes = 64ull << 20;

// The parts of one summary line; throws nlohmann's exceptions on anything else.
void AddParts(const std::string& line, std::vector<ReportedPart>* parts) {
    const nlohmann::json summary = nlohmann::json::parse(line);
    for (const nlohmann::json& part : summary.at("parts")) {
        ReportedPart reported{part.at("path").get<std::string>(),
                              part.at("firstFrame").get<uint64_t>(),
                              part.at("endFrame").get<uint64_t>()};
        if (reported.endFrame < reported.firstFrame) throw std::range_error("frames");
        parts->push_back(std::move(reported));
    }
}

}  // namespace

int ReadSplitReport(const std::string& path, std::vector<ReportedPart>* parts) {
    std::error_code error;
    const uintmax_t bytes = fs::file_size(path, error);
    if (error || !fs::is_regular_file(path, error))
        return FailOn(kExitFailure, path, "cannot open it (missing, unreadable or not a file)");
    if (bytes > kMaxReportBytes) return FailOn(kExitFailure, path, "is too large for a summary");
    std::ifstream in(path, std::ios::binary);
    std::string line;
    try {
        while (std::getline(in, line))
            if (line.find_first_not_of(" \t\r") != std::string::npos) AddParts(line, parts);
    } catch (const std::exception&) {
        return FailOn(kExitFailure, path, "is not the JSON summary of a split (split --json)");
    }
    if (in.bad()) return FailOn(kExitFailure, path, "cannot read it");
    return kExitOk;
}

const ReportedPart* FindReportedPart(const std::vector<ReportedPart>& parts,
                                     const std::string& reportPath, const std::string& partPath) {
    const fs::path folder = fs::path(reportPath).parent_path();
    for (const ReportedPart& part : parts)
        if (SameFile(part.path, partPath) || SameFile((folder / part.path).string(), partPath))
            return &part;
    const ReportedPart* named = nullptr;
    for (const ReportedPart& part : parts) {
        if (fs::path(part.path).filename() != fs::path(partPath).filename()) continue;
        if (named) return nullptr;
        named = &part;
    }
    return named;
}
