#pragma once
// What the players send to the audio device for a file's format, and how big the pieces are.
// The bytes are the same every time: 8-bit as U8, 16-bit as S16, 32-bit integers as S32 and
// 32-bit float as F32, as stored; 24-bit containers widened to S32 (the three stored bytes
// high, 0 low); 64-bit float narrowed to F32 by C++ conversion. Pure functions; any thread.
#include <cstddef>
#include <cstdint>

#include "wave/SampleFormat.h"

// Little-endian device sample formats.
enum class DeviceSample { U8, S16, S32, F32 };

// Which channels go to the device: the file's own (at most 8; beyond that the first two), or
// the first two as stereo, for a device that refused the file's count.
enum class DeviceChannels { FileOwn, FirstTwo };

constexpr uint16_t kMaxDeviceChannels = 8;

struct DevicePlan {
    DeviceSample sample = DeviceSample::U8;
    uint16_t channels = 0;    // channels asked of the device: the file's first ones
    uint16_t sampleBytes = 0;  // 1, 2 or 4
    uint16_t frameBytes = 0;   // channels × sampleBytes
    uint32_t rate = 0;         // the file's rate
};

// The device format to ask for a file of `format` (a format DescribeSampleFormat accepted).
// A mono file stays mono with FirstTwo.
DevicePlan PlanDevice(const SampleFormat& format, DeviceChannels channels);

// Converts `frames` whole frames of file data at `in` (frames × blockAlign bytes) into `out`
// (room for frames × plan.frameBytes) and returns the bytes written. `plan` must come from
// PlanDevice for the same format; any other plan writes nothing and returns 0.
size_t ConvertForDevice(const uint8_t* in, uint32_t frames, const SampleFormat& format,
                        const DevicePlan& plan, uint8_t* out);

// Sizes of the output ring for a format, from its rate and block align only. A slot holds an
// eighth of a second (at least one frame): each 100 ms refill tick fills every free slot with
// one piece, so whatever the rate and channel count a tick that finds a free slot puts at
// least 125 ms of sound in the ring, and 8 slots hold a second. Bounded by the format's own
// bounds: at most 3,072,000 slot bytes and 49,152,000 piece bytes (768 kHz, 64 channels of
// 8 bytes). All 0 for a format outside those bounds: open no device then.
struct PlaySizes {
    uint32_t slotFrames = 0;  // frames of a full piece
    uint32_t slotBytes = 0;   // device bytes of a slot: slotFrames × plan.frameBytes
    uint32_t pieceBytes = 0;  // file bytes of a full piece: slotFrames × format.blockAlign
};
PlaySizes SizePlay(const SampleFormat& format, const DevicePlan& plan);
