#pragma once
// A polled PCM output device, what the output ring needs of the platform: open in an exact
// format or fail, queue buffers in order, tell which queued buffers have been played and how
// many frames have been heard since open or reset. No callback; the UI thread polls.
#include <cstdint>
#include <memory>

// Little-endian sample types a device is asked for.
enum class PcmSample { U8, S16, S32, F32 };

struct PcmFormat {
    uint32_t rate;
    PcmSample sample;
    uint16_t channels;
    uint16_t blockAlign;      // bytes per frame: channels × the sample type's bytes
    uint32_t avgBytesPerSec;  // blockAlign × rate
};

// Bytes of one sample of `sample`.
inline uint16_t PcmSampleBytes(PcmSample sample) {
    switch (sample) {
        case PcmSample::U8: return 1;
        case PcmSample::S16: return 2;
        default: return 4;
    }
}

class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    // Queues `bytes` (copied or referenced until played) and returns a ticket that Played()
    // answers for. Tickets count up from 1 in queue order.
    virtual uint64_t Queue(const uint8_t* data, uint32_t bytes) = 0;
    // 1 when everything up to and including `ticket` has left the queue (or was dropped by
    // Reset); its slot may then be filled again.
    virtual int Played(uint64_t ticket) = 0;
    // Frames heard since open or the last Reset: what was queued, less what the device still
    // holds.
    virtual uint32_t PlayedFrames() = 0;
    // Drops everything queued, counts every ticket as played, and restarts the frame count at 0.
    virtual void Reset() = 0;
    // Resumes output (the ring never pauses, so this only makes sure the device runs).
    virtual void Restart() = 0;
};

// Opens a device for the format, or returns null when it cannot play that format exactly.
using AudioDeviceOpener = std::unique_ptr<AudioDevice> (*)(const PcmFormat& format);

// The program's device: SDL2's queue API, 1 to 8 channels of any of the sample types, and
// every rate from 1 Hz; opening and closing it take a few device buffers of at most 20 ms.
std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat& format);
