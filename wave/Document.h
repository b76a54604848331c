#pragma once
// The one wave file the program has open. Only the UI thread changes it.
#include <cstdint>

#include "platform/File.h"
#include "wave/SampleFormat.h"

struct Document {
    char path[kPathBufferBytes] = {};
    char* fileName = path;    // after the last '/', or the start of path
    File readHandle;          // shared with readers, sequential; closed: no file is open
    uint32_t dataOffset = 0;  // file offset of the first sample byte
    uint32_t dataSize = 0;    // the data chunk's size field (file play stops at its end)
    uint32_t rate = 1;        // 1 when no file is loaded, so nothing divides by 0
    uint16_t bits = 0;
    uint16_t channels = 0;
    uint32_t totalFrames = 0;
    int32_t frameShift = 0;   // log2 of the bytes per frame (0, 1 or 2)
    uint32_t avgBytesPerSec = 0;  // the header's figure; the output ring's slot size
    SampleFormat format;      // what the samples are; the defaults when no file is loaded
    FileStamp stamp;          // the file as it was opened; a write refuses a file changed since

    bool IsOpen() const { return readHandle.IsOpen(); }
};

enum class LoadRefusal {
    None,         // loaded
    NotWave,      // not a readable RIFF/WAVE file: nothing changed
    Unsupported,  // a wave file in a format the program cannot show or cut: nothing changed
    CannotOpen,   // the header read, the file could not be opened: new values, no read handle
};

// Loads doc.path (filled by the caller) and nothing more. Returns 1 when loaded; else 0 with the
// cause in *why.
int LoadDocument(Document& doc, LoadRefusal* why = nullptr);
// Empties the document: rate 1, no path, read handle closed.
void CloseDocument(Document& doc);
// Points doc.fileName after the last '/' of doc.path.
void SetFileName(Document& doc);
