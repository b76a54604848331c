#pragma once
// The one audio output with its ring of 8 buffers. Polled from the players' timers on the UI
// thread: a player takes the slot at nextSlot when it is done, fills it and submits it.
#include <cstdint>
#include <memory>

#include "platform/AudioDevice.h"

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
    PcmFormat format{};
    WaveHeader headers[kRingSlots];
    int nextSlot = 0;
    uint32_t bufferBytes = 0;
    AudioDeviceOpener opener = OpenSdlAudioDevice;  // tests put a virtual device here
};

// True when the device and all 8 buffers are ready. False, changing nothing, when already open.
bool OpenOutput(OutputRing& ring, uint32_t rate, uint16_t bits, uint16_t channels,
                uint32_t bufferBytes);
// 0 when closed or when nothing was open.
int CloseOutput(OutputRing& ring);
// The header of slot nextSlot when it is free, else null (also when the ring is closed).
WaveHeader* NextFreeBuffer(OutputRing& ring);
// Sends slot nextSlot to the device and advances nextSlot.
void SubmitBuffer(OutputRing& ring);
// Frames played since open or the last reset; 0 when the ring is closed.
uint32_t PlayedFrames(OutputRing& ring);
void RestartOutput(OutputRing& ring);
void ResetOutput(OutputRing& ring);
