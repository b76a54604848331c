// verify: parts must have the source's format and, end to end, exactly its samples. The
// hashes decide; only when they differ is the data compared again to find the frame.
#include <cstdio>

#include "cli/Commands.h"
#include "cli/DataHash.h"
#include "cli/Errors.h"
#include "cli/FormatDifference.h"
#include "cli/Formats.h"
#include "cli/Inputs.h"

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

int ReportDifference(const VerifyOptions& o, const DataSpan& source,
                     const std::vector<DataSpan>& parts, uint32_t blockAlign) {
    bool readFailed = false;
    const std::optional<uint64_t> byte = FirstDifference({source}, parts, &readFailed);
    if (readFailed)
        return Fail(kExitFailure, "cannot read the samples of " + o.source + " or a part");
    if (!byte)
        return Fail(kExitFailure, "the data read differently on a second pass; check the disk");
    const std::string frame = std::to_string(*byte / blockAlign);
    if (*byte == source.bytes)
        return Fail(kExitFailure, "the parts run past the source's end, frame " + frame);
    const std::string* part = PartAt(parts, *byte);
    if (!part)
        return Fail(kExitFailure, "the parts end at frame " + frame + ", before the source does");
    return FailOn(kExitFailure, *part, "differs from " + o.source + " at frame " + frame);
}

}  // namespace

int RunVerify(const VerifyOptions& o) {
    WaveInfo source;
    if (const int code = ReadSoundInput(o.source, &source)) return code;
    std::vector<DataSpan> parts;
    uint64_t bytes = 0;
    for (const std::string& path : o.parts) {
        WaveInfo part;
        if (const int code = ReadSoundInput(path, &part)) return code;
        if (!SameFormat(source, part))
            return FailOn(kExitFailure, path,
                          "its format differs from " + o.source + "'s: " +
                              FormatDifference(part, source));
        parts.push_back(FramesSpan(path, part));
        bytes += parts.back().bytes;
    }
    const DataSpan sourceSpan = FramesSpan(o.source, source);
    std::optional<uint64_t> sourceHash, partsHash;
    {
        ProgressBar progress(sourceSpan.bytes + bytes, false);
        sourceHash = HashSpans({sourceSpan}, progress);
        if (!sourceHash) return FailOn(kExitFailure, o.source, "cannot read its samples");
        partsHash = HashSpans(parts, progress);
        if (!partsHash) return Fail(kExitFailure, "cannot read the samples of a part");
    }
    if (bytes != sourceSpan.bytes || *sourceHash != *partsHash)
        return ReportDifference(o, sourceSpan, parts, source.format.nBlockAlign);
    std::printf("ok: %zu parts, %llu frames, data identical\n", parts.size(),
                (unsigned long long)FrameCount(source));
    return kExitOk;
}
