#include "playback/OutputRing.h"

#include <algorithm>
#include <cstdlib>

namespace {

void FreeBuffers(OutputRing& ring) {
    for (WaveHeader& header : ring.headers) {
        std::free(header.lpData);
        header.lpData = nullptr;
    }
    ring.fileBytes = {};
}

// The device plays on its own; a submitted slot becomes free again once the device says its
// ticket has been played.
void CollectPlayedSlots(OutputRing& ring) {
    for (WaveHeader& header : ring.headers) {
        if (!(header.dwFlags & WHDR_DONE) && ring.device->Played(header.ticket))
            header.dwFlags |= WHDR_DONE;
    }
}

PcmSample PcmSampleOf(DeviceSample sample) {
    switch (sample) {
        case DeviceSample::U8: return PcmSample::U8;
        case DeviceSample::S16: return PcmSample::S16;
        case DeviceSample::S32: return PcmSample::S32;
        default: return PcmSample::F32;
    }
}

PcmFormat PcmFormatOf(const DevicePlan& plan) {
    return PcmFormat{plan.rate, PcmSampleOf(plan.sample), plan.channels, plan.frameBytes,
                     uint32_t{plan.frameBytes} * plan.rate};
}

// The file's own channels first; a device that refuses more than two gets the first two.
bool OpenDevice(OutputRing& ring, const SampleFormat& source) {
    for (DeviceChannels choice : {DeviceChannels::FileOwn, DeviceChannels::FirstTwo}) {
        const DevicePlan plan = PlanDevice(source, choice);
        if (choice == DeviceChannels::FirstTwo && plan.channels == ring.plan.channels) break;
        ring.plan = plan;
        ring.format = PcmFormatOf(plan);
        ring.device = ring.opener(ring.format);
        if (ring.device) return true;
    }
    return false;
}

bool AllocateBuffers(OutputRing& ring) {
    ring.bufferBytes = ring.sizes.slotBytes;
    for (WaveHeader& header : ring.headers) {
        header.lpData = static_cast<uint8_t*>(std::malloc(ring.bufferBytes));
        if (!header.lpData) return false;
        header.dwBufferLength = ring.bufferBytes;
        header.dwFlags = WHDR_DONE;
        header.ticket = 0;
    }
    ring.fileBytes.resize(ring.sizes.pieceBytes);
    return true;
}

}  // namespace

bool OpenOutput(OutputRing& ring, const SampleFormat& source) {
    if (ring.device) return false;
    ring.source = source;
    ring.plan = DevicePlan{};
    ring.sizes = SizePlay(source, PlanDevice(source, DeviceChannels::FileOwn));
    if (ring.sizes.slotFrames == 0 || !ring.opener || !OpenDevice(ring, source)) return false;
    // The fallback's device frames are smaller: the same frames a slot, fewer bytes.
    ring.sizes = SizePlay(source, ring.plan);
    if (!AllocateBuffers(ring)) {
        CloseOutput(ring);
        return false;
    }
    ring.nextSlot = 0;
    return true;
}

int CloseOutput(OutputRing& ring) {
    if (!ring.device) return 0;
    ring.device->Reset();
    FreeBuffers(ring);
    ring.device.reset();
    return 0;
}

WaveHeader* NextFreeBuffer(OutputRing& ring) {
    if (!ring.device) return nullptr;
    CollectPlayedSlots(ring);
    WaveHeader& header = ring.headers[ring.nextSlot];
    return (header.dwFlags & WHDR_DONE) ? &header : nullptr;
}

void FillSlot(OutputRing& ring, WaveHeader& slot, const uint8_t* in, uint32_t frames) {
    frames = std::min(frames, ring.sizes.slotFrames);
    slot.dwBufferLength =
        static_cast<uint32_t>(ConvertForDevice(in, frames, ring.source, ring.plan, slot.lpData));
}

void SubmitBuffer(OutputRing& ring) {
    if (!ring.device) return;
    WaveHeader& header = ring.headers[ring.nextSlot];
    header.dwFlags &= ~WHDR_DONE;
    header.ticket = ring.device->Queue(header.lpData, header.dwBufferLength);
    ring.nextSlot = (ring.nextSlot + 1) % kRingSlots;
}

uint32_t PlayedFrames(OutputRing& ring) {
    return ring.device ? ring.device->PlayedFrames() : 0;
}

void RestartOutput(OutputRing& ring) {
    if (ring.device) ring.device->Restart();
}

void ResetOutput(OutputRing& ring) {
    if (!ring.device) return;
    ring.device->Reset();
    for (WaveHeader& header : ring.headers) header.dwFlags |= WHDR_DONE;
}
