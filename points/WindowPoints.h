#pragma once
// What the window keeps about where to cut the open document: its list of points, the markers
// the file itself holds (its cue points), a point being dragged in the view, and the lists of
// the files opened before, offered again when one of them is reopened. Kept while the program
// runs; nothing is written to disk. UI thread.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "points/CutList.h"
#include "platform/File.h"

struct Document;

// A cue point of the file, with its label and the length of its region (0 for a point).
struct FileMarker {
    uint64_t frame = 0;
    uint64_t length = 0;
    std::string label;
};

// A point of the list being dragged in the view: where it was and where it would go now. It is
// found by its frame, so that a change to the list during the drag cannot leave a stale row.
struct PointDrag {
    bool active = false;
    uint64_t from = 0;    // the point's frame when pressed
    uint64_t frame = 0;   // where it would go
    int pressColumn = 0;  // the view column pressed
    bool moved = false;   // the pointer has left that column since
    bool Active() const { return active; }
};

struct WindowPoints {
    CutList list;
    std::vector<FileMarker> markers;  // inside the file, in order of frame, one a frame
    PointDrag drag;

    // The file `list` belongs to, as it was opened.
    std::string path;
    FileStamp stamp;
    // The lists of files opened before, by path, with the file as it was then.
    struct Kept {
        FileStamp stamp;
        CutList list;
    };
    std::map<std::string, Kept> kept;
};

// At most this many of a file's cue points become markers: more than a view can tell apart, and
// a file that claims millions must not hold the window up.
constexpr size_t kMostMarkers = 65536;

// The cue points of the loaded document `doc` inside its frames, in order of frame, at most
// kMostMarkers; none when they cannot be read.
std::vector<FileMarker> ReadFileMarkers(const Document& doc);

// After the document has been loaded (or closed): keeps the list of the file that was open, and
// takes up the list kept for the document's file when it is the same file (by device and
// inode): whole, history too, when the file is as it was; else its points inside the file, with
// no history. Reads the document's markers. UI thread.
void FollowDocument(WindowPoints& points, const Document& doc);
