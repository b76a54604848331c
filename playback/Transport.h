#pragma once
// What plays, shared by file play and edit play. UI thread only.
#include <cstdint>

struct Block;

enum TransportState : int32_t { Stopped = 0, FilePlay = 1, EditPlay = 2 };

struct Transport {
    TransportState state = Stopped;
    uint32_t filePlayStart = 0;   // absolute frame at which the file play started
    uint64_t fileReadEnd = 0;     // file offset of the end of the data chunk; file play stops there
    uint32_t editPlayStart = 0;   // region-relative frame at which the edit play started
    Block* editBlock = nullptr;   // edit play's read cursor: the block that goes out next
    uint32_t editOffset = 0;      // frame offset inside editBlock
    int followPlay = 0;           // "S": the view follows the sound during edit play
};
