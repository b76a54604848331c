// verify: parts must have the source's format and exactly its samples: end to end from frame 0
// to the end, end to end from --first-frame, or each where the split's report says it starts.
// The hashes decide; only when they differ is the data compared again to find the frame.
#include <charconv>
#include <cstdio>

#include "cli/Commands.h"
#include "cli/DataHash.h"
#include "cli/Errors.h"
#include "cli/FormatDifference.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"
#include "cli/SplitReport.h"

namespace {

// The whole frames of a file's data.
DataSpan FramesSpan(const std::string& path, const WaveInfo& info) {
    return DataSpan{path, info.dataOffset, FrameCount(info) * info.format.nBlockAlign};
}

// The part that holds byte `byte` of the parts' stream, or nothing when they end before it.
const std::string* PartAt(const std::vector<DataSpan>& parts, uint64_t byte) {
    for (const DataSpan& part : parts) {
        if (byte < part.bytes) return &part.path;
        byte -= part.bytes;
    }
    return nullptr;
}

// Where the parts are compared with the source: from `firstFrame`, to its end or not.
struct Placement {
    uint64_t firstFrame = 0;
    bool toEnd = true;
};

int ReportDifference(const VerifyOptions& o, const DataSpan& source,
                     const std::vector<DataSpan>& parts, uint32_t blockAlign, uint64_t firstFrame) {
    bool readFailed = false;
    const std::optional<uint64_t> byte = FirstDifference({source}, parts, &readFailed);
    if (readFailed)
        return Fail(kExitFailure, "cannot read the samples of " + o.source + " or a part");
    if (!byte)
        return Fail(kExitFailure, "the data read differently on a second pass; check the disk");
    const std::string frame = std::to_string(firstFrame + *byte / blockAlign);
    if (*byte == source.bytes)
        return Fail(kExitFailure, "the parts run past the source's end, frame " + frame);
    const std::string* part = PartAt(parts, *byte);
    if (!part)
        return Fail(kExitFailure, "the parts end at frame " + frame + ", before the source does");
    return FailOn(kExitFailure, *part, "differs from " + o.source + " at frame " + frame);
}

// The parts end to end against the source's frames from the placement's first frame.
int CompareRun(const VerifyOptions& o, const WaveInfo& source, const std::vector<DataSpan>& parts,
               const Placement& at, ProgressBar& progress) {
    const uint64_t align = source.format.nBlockAlign, frames = FrameCount(source);
    uint64_t bytes = 0;
    for (const DataSpan& part : parts) bytes += part.bytes;
    if (at.firstFrame > frames)
        return Fail(kExitFailure, "the parts would start at frame " +
                                      std::to_string(at.firstFrame) + ", past the source's end");
    const uint64_t rest = (frames - at.firstFrame) * align;
    const DataSpan sourceSpan{o.source, source.dataOffset + at.firstFrame * align,
                              at.toEnd ? rest : std::min(rest, bytes)};
    const std::optional<uint64_t> sourceHash = HashSpans({sourceSpan}, progress);
    if (!sourceHash) return FailOn(kExitFailure, o.source, "cannot read its samples");
    const std::optional<uint64_t> partsHash = HashSpans(parts, progress);
    if (!partsHash) return Fail(kExitFailure, "cannot read the samples of a part");
    if (bytes != sourceSpan.bytes || *sourceHash != *partsHash)
        return ReportDifference(o, sourceSpan, parts, uint32_t(align), at.firstFrame);
    return kExitOk;
}

int ReadParts(const VerifyOptions& o, const WaveInfo& source, std::vector<DataSpan>* parts) {
    for (const std::string& path : o.parts) {
        WaveInfo part;
        if (const int code = ReadSoundInput(path, &part)) return code;
        if (!SameFormat(source, part))
            return FailOn(kExitFailure, path,
                          "its format differs from " + o.source + "'s: " +
                              FormatDifference(part, source));
        parts->push_back(FramesSpan(path, part));
    }
    return kExitOk;
}

// Each part against the source from where the report says it starts.
int CompareReported(const VerifyOptions& o, const WaveInfo& source,
                    const std::vector<DataSpan>& parts, ProgressBar& progress) {
    std::vector<ReportedPart> reported;
    if (const int code = ReadSplitReport(o.report, &reported)) return code;
    const uint64_t align = source.format.nBlockAlign;
    for (const DataSpan& part : parts) {
        const ReportedPart* entry = FindReportedPart(reported, o.report, part.path);
        if (!entry) return FailOn(kExitFailure, part.path, "is not among the parts of " + o.report);
        if (part.bytes != (entry->endFrame - entry->firstFrame) * align)
            return FailOn(kExitFailure, part.path,
                          "holds " + std::to_string(part.bytes / align) + " frames; " + o.report +
                              " gives it " + std::to_string(entry->endFrame - entry->firstFrame));
        if (const int code = CompareRun(o, source, {part}, {entry->firstFrame, false}, progress))
            return code;
    }
    return kExitOk;
}

std::optional<uint64_t> FrameNumber(const std::string& text) {
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

}  // namespace

int RunVerify(const VerifyOptions& o) {
    if (!o.firstFrame.empty() && !o.report.empty())
        return Fail(kExitUsage, "verify takes --first-frame or --report, not both");
    const std::optional<uint64_t> firstFrame =
        o.firstFrame.empty() ? std::optional<uint64_t>(0) : FrameNumber(o.firstFrame);
    if (!firstFrame) return Fail(kExitUsage, "--first-frame " + o.firstFrame + ": not a frame");
    WaveInfo source;
    if (const int code = ReadSoundInput(o.source, &source)) return code;
    std::vector<DataSpan> parts;
    if (const int code = ReadParts(o, source, &parts)) return code;
    uint64_t bytes = 0;
    for (const DataSpan& part : parts) bytes += part.bytes;
    {
        ProgressBar progress(2 * bytes, false);
        const int code = o.report.empty()
                             ? CompareRun(o, source, parts, {*firstFrame, o.firstFrame.empty()},
                                          progress)
                             : CompareReported(o, source, parts, progress);
        if (code) return code;
    }
    std::printf("ok: %zu parts, %llu frames, data identical\n", parts.size(),
                (unsigned long long)(bytes / source.format.nBlockAlign));
    return kExitOk;
}
