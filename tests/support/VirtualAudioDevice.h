#pragma once
// An audio device that plays only when told to: tests advance its clock by frames and see
// exactly which buffers were played and what bytes reached it.
//
// Usage: declare a VirtualAudioHub before the OutputRing (the hub must outlive the devices),
// SetVirtualAudioHub(&hub), ring.opener = OpenVirtualAudioDevice, then hub.Advance(frames).
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

class VirtualAudioDevice;

// What the tests see of the virtual devices the ring opens. One hub per test.
struct VirtualAudioHub {
    VirtualAudioDevice* current = nullptr;  // the device open now, or null
    std::vector<uint8_t> played;            // every byte played, in order, across devices
    std::vector<uint32_t> queued;           // the bytes of every buffer queued, in order
    int opens = 0;                          // devices opened (refused opens not counted)
    bool refuseNextOpen = false;            // the next open fails, then this is cleared
    uint16_t maxChannels = 64;              // opens with more channels are refused
    PcmFormat lastFormat{};                 // the format of the last open asked for
    // Plays `frames` frames of the current device's queue (nothing when no device is open).
    void Advance(uint32_t frames);
};

// The opener to put in OutputRing::opener; devices report to the hub set here. With no hub
// set every open is refused.
std::unique_ptr<AudioDevice> OpenVirtualAudioDevice(const PcmFormat& format);
void SetVirtualAudioHub(VirtualAudioHub* hub);

class VirtualAudioDevice : public AudioDevice {
public:
    VirtualAudioDevice(VirtualAudioHub& hub, const PcmFormat& format);
    ~VirtualAudioDevice() override;

    uint64_t Queue(const uint8_t* data, uint32_t bytes) override;
    int Played(uint64_t ticket) override;
    uint32_t PlayedFrames() override;
    void Reset() override;
    void Restart() override;

    // Plays up to `frames` whole frames from the queue; a queue that runs dry stops the clock.
    void Advance(uint32_t frames);

    const PcmFormat& Format() const { return format_; }
    size_t QueuedBuffers() const { return queue_.size(); }
    uint64_t QueuedBytes() const;
    int Restarts() const { return restarts_; }
    int Resets() const { return resets_; }

private:
    struct Pending {
        uint64_t ticket;
        std::vector<uint8_t> bytes;
        size_t playedBytes;
    };
    void RetireFinishedFront();

    VirtualAudioHub& hub_;
    PcmFormat format_;
    std::deque<Pending> queue_;
    uint64_t lastTicket_ = 0;
    uint64_t lastPlayedTicket_ = 0;
    uint64_t playedBytes_ = 0;  // since open or the last reset
    int restarts_ = 0;
    int resets_ = 0;
};
