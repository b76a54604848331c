#pragma once
// What plays, shared by file play and edit play. UI thread only.
#include <cstdint>

struct Block;

enum TransportState : int32_t { Stopped = 0, FilePlay = 1, EditPlay = 2 };

// Edit play's read cursor: the block that goes out next and the frame inside it, valid while
// the chain's generation is still the one it was placed at.
struct EditCursor {
    Block* block = nullptr;
    uint32_t offset = 0;
    uint64_t generation = 0;
};

struct Transport {
    TransportState state = Stopped;
    uint32_t filePlayStart = 0;   // absolute frame at which the file play started
    uint64_t fileReadEnd = 0;     // file offset of the end of the data chunk; file play stops there
    uint32_t editPlayStart = 0;   // region-relative frame at which the edit play started
    EditCursor editCursor;
    bool followPlay = false;      // "S": the view follows the sound during edit play
};
