#include "tests/support/VirtualAudioDevice.h"

#include <algorithm>

namespace {
VirtualAudioHub* activeHub = nullptr;
}

void SetVirtualAudioHub(VirtualAudioHub* hub) { activeHub = hub; }

std::unique_ptr<AudioDevice> OpenVirtualAudioDevice(const PcmFormat& format) {
    if (!activeHub) return nullptr;
    activeHub->lastFormat = format;
    if (format.channels > activeHub->maxChannels) return nullptr;
    if (activeHub->refuseNextOpen) {
        activeHub->refuseNextOpen = false;
        return nullptr;
    }
    ++activeHub->opens;
    return std::make_unique<VirtualAudioDevice>(*activeHub, format);
}

void VirtualAudioHub::Advance(uint32_t frames) {
    if (current) current->Advance(frames);
}

VirtualAudioDevice::VirtualAudioDevice(VirtualAudioHub& hub, const PcmFormat& format)
    : hub_(hub), format_(format) {
    hub_.current = this;
}

VirtualAudioDevice::~VirtualAudioDevice() {
    if (hub_.current == this) hub_.current = nullptr;
}

uint64_t VirtualAudioDevice::Queue(const uint8_t* data, uint32_t bytes) {
    hub_.queued.push_back(bytes);
    queue_.push_back({++lastTicket_, std::vector<uint8_t>(data, data + bytes), 0});
    return lastTicket_;
}

int VirtualAudioDevice::Played(uint64_t ticket) {
    RetireFinishedFront();
    return ticket <= lastPlayedTicket_;
}

uint32_t VirtualAudioDevice::PlayedFrames() {
    return format_.blockAlign ? static_cast<uint32_t>(playedBytes_ / format_.blockAlign) : 0;
}

void VirtualAudioDevice::Reset() {
    queue_.clear();
    lastPlayedTicket_ = lastTicket_;
    playedBytes_ = 0;
    ++resets_;
}

void VirtualAudioDevice::Restart() { ++restarts_; }

uint64_t VirtualAudioDevice::QueuedBytes() const {
    uint64_t bytes = 0;
    for (const Pending& pending : queue_) bytes += pending.bytes.size() - pending.playedBytes;
    return bytes;
}

// Buffers already played through (and empty ones at the front) count as played.
void VirtualAudioDevice::RetireFinishedFront() {
    while (!queue_.empty() && queue_.front().playedBytes == queue_.front().bytes.size()) {
        lastPlayedTicket_ = queue_.front().ticket;
        queue_.pop_front();
    }
}

void VirtualAudioDevice::Advance(uint32_t frames) {
    uint64_t budget = uint64_t{frames} * format_.blockAlign;
    RetireFinishedFront();
    while (budget > 0 && !queue_.empty()) {
        Pending& front = queue_.front();
        size_t take = static_cast<size_t>(
            std::min<uint64_t>(budget, front.bytes.size() - front.playedBytes));
        auto from = front.bytes.begin() + static_cast<std::ptrdiff_t>(front.playedBytes);
        hub_.played.insert(hub_.played.end(), from, from + static_cast<std::ptrdiff_t>(take));
        front.playedBytes += take;
        playedBytes_ += take;
        budget -= take;
        RetireFinishedFront();
    }
}
