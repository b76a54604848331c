#pragma once
// The one wave file the program has open. Only the UI thread changes it.
#include <cstdint>
#include <vector>

#include "platform/File.h"
#include "wave/SampleFormat.h"
#include "wave/WaveInfo.h"

struct Document {
    char path[kPathBufferBytes] = {};
    char* fileName = path;    // after the last '/', or the start of path
    File readHandle;          // shared with readers, sequential; closed: no file is open
    uint64_t dataOffset = 0;  // file offset of the first sample byte
    uint64_t dataSize = 0;    // sample bytes really there (file play stops at their end)
    uint32_t rate = 1;        // 1 when no file is loaded, so nothing divides by 0
    uint32_t totalFrames = 0; // whole frames in dataSize
    SampleFormat format;      // what the samples are; the defaults when no file is loaded
    std::vector<uint8_t> fmtBody;  // the fmt chunk's body as stored, for format comparisons
    // A RIFF data size of 0 or 0xFFFFFFFF, or one past the end of the file: the document holds
    // the frames really there; divide and join refuse the file until it is repaired.
    DataDamage damage = DataDamage::None;
    FileStamp stamp;          // the file as it was opened; a write refuses a file changed since

    bool IsOpen() const { return readHandle.IsOpen(); }
    // Bytes of one frame: 0 when no file is loaded.
    uint32_t FrameBytes() const { return format.blockAlign; }
};

enum class LoadRefusal {
    None,         // loaded
    Unreadable,   // the file could not be read at all (missing, not a regular file, no
                  // permission, in use, or an interrupted change to it left as it was):
                  // nothing changed
    NotWave,      // read, but not a RIFF/RF64/BW64 WAVE file: nothing changed
    Unsupported,  // a wave file in a format the program cannot show or cut (big-endian RIFX
                  // too), or with more frames than 32 bits count: nothing changed
    CannotOpen,   // the header read, the file could not be opened: new values, no read handle
    Recovering,   // an interrupted change of the file could not be finished or undone (in use,
                  // or a failure: the recovery's report says which): nothing changed. The
                  // recovery is the opener's (app/LoadSession), before it loads.
};

// Loads doc.path (filled by the caller) and nothing more. Returns 1 when loaded; else 0 with the
// cause in *why.
int LoadDocument(Document& doc, LoadRefusal* why = nullptr);
// Empties the document: rate 1, no path, read handle closed.
void CloseDocument(Document& doc);
// Points doc.fileName after the last '/' of doc.path.
void SetFileName(Document& doc);
