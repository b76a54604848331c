#include "cli/PointRequest.h"

#include <fcntl.h>
#include <unistd.h>

#include "cli/Errors.h"

namespace {

// A point file larger than this is not one: the read stops there rather than filling memory.
constexpr size_t kMaxPointFileBytes = 16u << 20;

// Reads the whole of `name` ("-": standard input), which may be a pipe.
int ReadPointFile(const std::string& name, std::string* text) {
    const int fd = name == "-" ? STDIN_FILENO : open(name.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return FailOn(kExitFailure, name, "cannot open it");
    char buffer[65536];
    ssize_t got = 0;
    while ((got = read(fd, buffer, sizeof buffer)) > 0 && text->size() <= kMaxPointFileBytes)
        text->append(buffer, size_t(got));
    if (fd != STDIN_FILENO) close(fd);
    if (got < 0) return FailOn(kExitFailure, name, "cannot read it");
    if (text->size() > kMaxPointFileBytes)
        return FailOn(kExitFailure, name, "is larger than 16 MiB: not a list of points");
    return kExitOk;
}

int ReadTyped(const PointOptions& o, PointRequest* request) {
    for (const std::string& list : o.at) {
        const std::optional<std::vector<PointText>> points = ParsePointList(list);
        if (!points) return Fail(kExitUsage, "--at " + list + ": not a list of points");
        request->at.insert(request->at.end(), points->begin(), points->end());
    }
    if (!o.every.empty() && !(request->every = ParsePoint(o.every)))
        return Fail(kExitUsage, "--every " + o.every + ": not a length");
    return kExitOk;
}

int ReadSilence(const PointOptions& o, PointRequest* request) {
    request->silence = o.silence;
    if (!o.silenceBelow.empty()) {
        const std::optional<double> decibels = ParseDecibels(o.silenceBelow);
        if (!decibels)
            return Fail(kExitUsage, "--silence-below " + o.silenceBelow +
                                        ": not a level in dBFS at or below 0 (-50 or -50dB)");
        request->decibels = *decibels;
    }
    const std::string minLength = o.silenceMin.empty() ? "0.5" : o.silenceMin;
    const std::optional<PointText> length = ParsePoint(minLength);
    if (!length) return Fail(kExitUsage, "--silence-min " + minLength + ": not a length");
    request->minLength = *length;
    return kExitOk;
}

int ReadFileRequest(const PointOptions& o, PointRequest* request) {
    std::optional<PointFormat> format = PointFormat::Auto;
    if (!o.pointsFormat.empty() && !(format = PointFormatNamed(o.pointsFormat)))
        return Fail(kExitUsage, "--points-format " + o.pointsFormat +
                                    ": one of auto, cue, labels, text or cdtext");
    if (o.pointsFrom.empty()) {
        if (!o.pointsFormat.empty()) return Fail(kExitUsage, "--points-format needs --points-from");
        return kExitOk;
    }
    request->file.emplace();
    request->file->name = o.pointsFrom;
    request->file->format = *format;
    return ReadPointFile(o.pointsFrom, &request->file->text);
}

}  // namespace

const char* const kPointSources = "--at, --every, --cues, --silence or --points-from";

int ReadPointRequest(const PointOptions& o, PointRequest* request) {
    request->cues = o.cues;
    if (const int code = ReadTyped(o, request)) return code;
    if (const int code = ReadSilence(o, request)) return code;
    return ReadFileRequest(o, request);
}
