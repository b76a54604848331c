#pragma once
// The one audio output with its ring of 8 buffers. Polled from the players' timers on the UI
// thread: a player takes the slot at nextSlot when it is done, fills it with a piece of the
// file converted for the device, and submits it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"
#include "wave/PlayConversion.h"
#include "wave/SampleFormat.h"

constexpr uint32_t WHDR_DONE = 0x00000001;
constexpr int kRingSlots = 8;

struct WaveHeader {
    uint8_t* lpData = nullptr;     // the slot's buffer, bufferBytes long; null while closed
    uint32_t dwBufferLength = 0;   // valid bytes the slot carries
    uint32_t dwFlags = 0;          // WHDR_DONE: the slot is free
    uint64_t ticket = 0;           // the device's ticket of the last submit of this slot
};

struct OutputRing {
    std::unique_ptr<AudioDevice> device;  // null: the ring is closed
    PcmFormat format{};                   // what the device plays
    SampleFormat source;                  // the file's format, converted from
    DevicePlan plan;                      // how a file frame becomes a device frame
    PlaySizes sizes;                      // a piece: frames, device bytes, file bytes
    WaveHeader headers[kRingSlots];
    int nextSlot = 0;
    uint32_t bufferBytes = 0;             // a slot's capacity in device bytes
    std::vector<uint8_t> fileBytes;       // room for one piece of file bytes, for file play
    AudioDeviceOpener opener = OpenSdlAudioDevice;  // tests put a virtual device here
};

// Opens the device for a file of `source` (a described format): its own channels (up to 8) when
// the device takes them, else its first two; slots of an eighth of a second, sized from the
// rate and block align only. True when the device and all 8 buffers are ready. False, changing
// nothing, when already open; false with the ring closed when no device takes the format.
bool OpenOutput(OutputRing& ring, const SampleFormat& source);
// 0 when closed or when nothing was open.
int CloseOutput(OutputRing& ring);
// The header of slot nextSlot when it is free, else null (also when the ring is closed).
WaveHeader* NextFreeBuffer(OutputRing& ring);
// Converts `frames` whole file frames at `in` (at most sizes.slotFrames) into `slot`, a slot
// of this ring, and sets its length.
void FillSlot(OutputRing& ring, WaveHeader& slot, const uint8_t* in, uint32_t frames);
// Sends slot nextSlot to the device and advances nextSlot.
void SubmitBuffer(OutputRing& ring);
// Frames heard since open or the last reset; 0 when the ring is closed.
uint32_t PlayedFrames(OutputRing& ring);
void RestartOutput(OutputRing& ring);
void ResetOutput(OutputRing& ring);
