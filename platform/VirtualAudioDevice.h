#pragma once
// An audio device that plays only when told to: tests advance its clock by frames and see
// exactly which buffers were played and what bytes reached it.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/AudioDevice.h"

class VirtualAudioDevice;

// What the tests see of the virtual devices the ring opens. One hub per test.
struct VirtualAudioHub {
    VirtualAudioDevice* current = nullptr;  // the device open now, or null
    std::vector<uint8_t> played;            // every byte played, in order, across devices
    int opens = 0;
    bool refuseNextOpen = false;
    // Plays `frames` frames of the current device's queue.
    void Advance(uint32_t frames);
};

// The opener to put in OutputRing::opener; devices report to the hub set here.
std::unique_ptr<AudioDevice> OpenVirtualAudioDevice(const PcmFormat& format);
void SetVirtualAudioHub(VirtualAudioHub* hub);
