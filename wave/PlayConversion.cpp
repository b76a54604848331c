#include "wave/PlayConversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Samples are copied as stored into little-endian device formats: wave files are
// little-endian, and so is every machine the program is built for.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr uint32_t kSlotsPerSecond = 8;

DeviceSample SampleFor(const SampleFormat& format) {
    if (format.encoding == SampleEncoding::Float) return DeviceSample::F32;
    switch (format.containerBytes) {
        case 1: return DeviceSample::U8;
        case 2: return DeviceSample::S16;
        default: return DeviceSample::S32;
    }
}

uint16_t BytesOf(DeviceSample sample) {
    switch (sample) {
        case DeviceSample::U8: return 1;
        case DeviceSample::S16: return 2;
        default: return 4;
    }
}

// The three stored bytes above a zero byte: the same full scale in 32 bits.
void Widen24(const uint8_t* in, uint8_t* out) {
    out[0] = 0;
    out[1] = in[0];
    out[2] = in[1];
    out[3] = in[2];
}

void Narrow64(const uint8_t* in, uint8_t* out) {
    double wide;
    std::memcpy(&wide, in, sizeof wide);
    const float narrow = static_cast<float>(wide);
    std::memcpy(out, &narrow, sizeof narrow);
}

template <void (*ConvertSample)(const uint8_t*, uint8_t*)>
void ConvertEach(const uint8_t* in, uint32_t frames, const SampleFormat& format,
                 const DevicePlan& plan, uint8_t* out) {
    for (uint32_t i = 0; i < frames; ++i) {
        const uint8_t* frame = in + size_t{i} * format.blockAlign;
        for (uint32_t c = 0; c < plan.channels; ++c)
            ConvertSample(frame + c * format.containerBytes, out + c * plan.sampleBytes);
        out += plan.frameBytes;
    }
}

}  // namespace

DevicePlan PlanDevice(const SampleFormat& format, DeviceChannels channels) {
    DevicePlan plan;
    plan.sample = SampleFor(format);
    plan.sampleBytes = BytesOf(plan.sample);
    const bool own = channels == DeviceChannels::FileOwn && format.channels <= kMaxDeviceChannels;
    plan.channels = own ? format.channels : std::min<uint16_t>(format.channels, 2);
    plan.frameBytes = uint16_t(plan.channels * plan.sampleBytes);
    plan.rate = format.rate;
    return plan;
}

size_t ConvertForDevice(const uint8_t* in, uint32_t frames, const SampleFormat& format,
                        const DevicePlan& plan, uint8_t* out) {
    if (plan.sample != SampleFor(format) || plan.sampleBytes != BytesOf(plan.sample) ||
        plan.channels == 0 || plan.channels > format.channels ||
        plan.frameBytes != plan.channels * plan.sampleBytes)
        return 0;
    const size_t bytes = size_t{frames} * plan.frameBytes;
    if (format.containerBytes == 3) {
        ConvertEach<Widen24>(in, frames, format, plan, out);
    } else if (format.containerBytes == 8) {
        ConvertEach<Narrow64>(in, frames, format, plan, out);
    } else if (plan.frameBytes == format.blockAlign) {
        std::memcpy(out, in, bytes);
    } else {
        // The first channels of each frame, as stored.
        for (uint32_t i = 0; i < frames; ++i)
            std::memcpy(out + size_t{i} * plan.frameBytes, in + size_t{i} * format.blockAlign,
                        plan.frameBytes);
    }
    return bytes;
}

PlaySizes SizePlay(const SampleFormat& format, const DevicePlan& plan) {
    // Only what a described format can hold, so that no header makes the buffers huge.
    if (format.rate < 1 || format.rate > kMaxSampleRate || format.containerBytes > 8 ||
        format.channels < 1 || format.channels > kMaxChannels ||
        format.blockAlign != format.channels * format.containerBytes ||
        plan.frameBytes > kMaxDeviceChannels * 4)
        return {};
    PlaySizes sizes;
    sizes.slotFrames = (format.rate + kSlotsPerSecond - 1) / kSlotsPerSecond;
    sizes.slotBytes = sizes.slotFrames * plan.frameBytes;
    sizes.pieceBytes = sizes.slotFrames * format.blockAlign;
    return sizes;
}
