#include "points/WindowPoints.h"

#include <algorithm>
#include <optional>

#include "wave/CuePoints.h"
#include "wave/Document.h"

namespace {

bool SameFile(const FileStamp& a, const FileStamp& b) {
    return a.device == b.device && a.inode == b.inode;
}

// The kept list for a file that is `now`: all of it when the file is unchanged; else only its
// points inside the file's `frames`, as points the user may still want, with no history.
CutList TakenUp(const WindowPoints::Kept& kept, const FileStamp& now, uint64_t frames) {
    if (kept.stamp == now) return kept.list;
    CutList list;
    for (const CutPoint& point : kept.list.points)
        if (point.frame < frames) list.points.push_back(point);
    return list;
}

}  // namespace

std::vector<FileMarker> ReadFileMarkers(const Document& doc) {
    WaveInfo info;
    if (!doc.IsOpen() || ReadWaveInfo(doc.path, &info) != WaveReadResult::Read) return {};
    const std::optional<CuePoints> cues = ReadCuePoints(doc.path, info);
    if (!cues) return {};
    std::vector<uint64_t> frames;
    for (uint64_t frame : cues->frames)
        if (frame < doc.totalFrames) frames.push_back(frame);
    std::sort(frames.begin(), frames.end());
    frames.erase(std::unique(frames.begin(), frames.end()), frames.end());
    if (frames.size() > kMostMarkers) frames.resize(kMostMarkers);
    std::vector<FileMarker> markers;
    for (uint64_t frame : frames) {
        FileMarker& marker = markers.emplace_back();
        marker.frame = frame;
        if (const auto label = cues->labels.find(frame); label != cues->labels.end())
            marker.label = label->second;
        if (const auto length = cues->lengths.find(frame); length != cues->lengths.end())
            marker.length = length->second;
    }
    return markers;
}

void FollowDocument(WindowPoints& points, const Document& doc) {
    if (!points.path.empty()) points.kept[points.path] = {points.stamp, std::move(points.list)};
    points.list = CutList();
    points.drag = PointDrag();
    points.markers.clear();
    points.path.clear();
    if (!doc.IsOpen()) return;
    points.path = doc.path;
    points.stamp = doc.stamp;
    const auto kept = points.kept.find(points.path);
    if (kept != points.kept.end() && SameFile(kept->second.stamp, doc.stamp))
        points.list = TakenUp(kept->second, doc.stamp, doc.totalFrames);
    points.markers = ReadFileMarkers(doc);
}
