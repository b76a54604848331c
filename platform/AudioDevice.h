#pragma once
// A polled PCM output device, what the output ring needs of the platform: open in an exact
// format or fail, queue buffers in order, tell which queued buffers have been played and how
// many frames have been played since open or reset. No callback; the UI thread polls.
#include <cstdint>
#include <memory>

struct PcmFormat {
    uint32_t rate;
    uint16_t bits;
    uint16_t channels;
    uint16_t blockAlign;  // bytes per frame
    uint32_t avgBytesPerSec;  // blockAlign × rate
};

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Queues `bytes` (copied or referenced until played) and returns a ticket that Played()
    // answers for. Tickets count up from 1 in queue order.
    virtual uint64_t Queue(const uint8_t* data, uint32_t bytes) = 0;
    // 1 when everything up to and including `ticket` has been played (or dropped by Reset).
    virtual int Played(uint64_t ticket) = 0;
    // Frames played since open or the last Reset.
    virtual uint32_t PlayedFrames() = 0;
    // Drops everything queued, counts every ticket as played, and restarts the frame count at 0.
    virtual void Reset() = 0;
    // Resumes output (the ring never pauses, so this only makes sure the device runs).
    virtual void Restart() = 0;
};

// Opens a device for the format, or returns null when it cannot play that format exactly.
using AudioDeviceOpener = std::unique_ptr<AudioDevice> (*)(const PcmFormat& format);

// The program's device: SDL2's queue API.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat& format);
