#pragma once
// The JSON summary a split printed (--json: one object per source, one a line), read back to
// find where each part starts in its source. The file is untrusted: anything that is not such
// a summary is refused with a line, never acted on.
#include <cstdint>
#include <string>
#include <vector>

struct ReportedPart {
    std::string path;  // as the split wrote it
    uint64_t firstFrame = 0, endFrame = 0;
};

// Every part of every summary in the file at `path`. 1 with a line naming the file when it
// cannot be read or is not a split's summary; else 0.
int ReadSplitReport(const std::string& path, std::vector<ReportedPart>* parts);

// The reported part that is the file at `partPath`: by identity (the path as reported, or taken
// from the report's folder), else the only one with its file name. Null when none.
const ReportedPart* FindReportedPart(const std::vector<ReportedPart>& parts,
                                     const std::string& reportPath, const std::string& partPath);
