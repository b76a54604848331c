#include "playback/OutputRing.h"

#include <cstdlib>

namespace {

void FreeBuffers(OutputRing& ring) {
    for (WaveHeader& header : ring.headers) {
        std::free(header.lpData);
        header.lpData = nullptr;
    }
}

// The device plays on its own; a submitted slot becomes free again once the device says its
// ticket has been played.
void CollectPlayedSlots(OutputRing& ring) {
    for (WaveHeader& header : ring.headers) {
        if (!(header.dwFlags & WHDR_DONE) && ring.device->Played(header.ticket))
            header.dwFlags |= WHDR_DONE;
    }
}

}  // namespace

bool OpenOutput(OutputRing& ring, uint32_t rate, uint16_t bits, uint16_t channels,
                uint32_t bufferBytes) {
    if (ring.device) return false;
    ring.format.rate = rate;
    ring.format.bits = bits;
    ring.format.channels = channels;
    ring.format.blockAlign = static_cast<uint16_t>(uint32_t{bits} * channels / 8);
    ring.format.avgBytesPerSec = ring.format.blockAlign * rate;
    if (!ring.opener) return false;
    ring.device = ring.opener(ring.format);
    if (!ring.device) return false;
    if (bufferBytes == 0) {
        CloseOutput(ring);
        return false;
    }
    ring.bufferBytes = bufferBytes;
    for (WaveHeader& header : ring.headers) {
        header.lpData = static_cast<uint8_t*>(std::malloc(bufferBytes));
        if (!header.lpData) {
            CloseOutput(ring);
            return false;
        }
        header.dwBufferLength = bufferBytes;
        header.dwFlags = WHDR_DONE;
        header.ticket = 0;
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
