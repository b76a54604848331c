#include "wave/DisplaySamples.h"

#include <algorithm>

#include "wave/PeakRows.h"
#include "wave/SampleDecoders.h"

namespace {

// Up to 8 channels frame by frame where that is faster; otherwise one channel after the
// other, which keeps each one's extremes in registers (a column's frames stay in the cache
// between the passes).
template <typename Decoder>
void ScanAnyChannels(const uint8_t* frames, uint32_t count, uint32_t channels, int16_t* mins,
                     int16_t* maxs) {
    if (channels == 1) return ScanFrames<Decoder, 1>(frames, count, mins, maxs);
    if (channels == 2) return ScanFrames<Decoder, 2>(frames, count, mins, maxs);
    if constexpr (Decoder::kFrameWise) {
        switch (channels) {
            case 3: return ScanFrames<Decoder, 3>(frames, count, mins, maxs);
            case 4: return ScanFrames<Decoder, 4>(frames, count, mins, maxs);
            case 5: return ScanFrames<Decoder, 5>(frames, count, mins, maxs);
            case 6: return ScanFrames<Decoder, 6>(frames, count, mins, maxs);
            case 7: return ScanFrames<Decoder, 7>(frames, count, mins, maxs);
            case 8: return ScanFrames<Decoder, 8>(frames, count, mins, maxs);
        }
    }
    const uint32_t frameBytes = channels * Decoder::kBytes;
    for (uint32_t c = 0; c < channels; ++c)
        ScanChannel<Decoder>(frames + c * Decoder::kBytes, count, frameBytes, mins + c, maxs + c);
}

template <typename Decoder>
int16_t DisplayOne(const uint8_t* sample) {
    return Decoder::Display(Decoder::Read(sample));
}

}  // namespace

int16_t DisplaySample(const uint8_t* sample, const SampleFormat& format) {
    if (format.encoding == SampleEncoding::Float) {
        if (format.containerBytes == 8) return DisplayOne<FloatSamples<double>>(sample);
        return DisplayOne<FloatSamples<float>>(sample);
    }
    switch (format.containerBytes) {
        case 1: return DisplayOne<Unsigned8>(sample);
        case 2: return DisplayOne<SignedTop16<2>>(sample);
        case 3: return DisplayOne<SignedTop16<3>>(sample);
        case 4: return DisplayOne<Signed32>(sample);
        default: return 0;
    }
}

void SpanPeaks(const uint8_t* frames, uint32_t frameCount, const SampleFormat& format,
               int16_t* mins, int16_t* maxs) {
    const uint32_t channels = std::min<uint32_t>(format.channels, kMaxChannels);
    if (frameCount == 0) {
        std::fill_n(mins, channels, int16_t{0});
        std::fill_n(maxs, channels, int16_t{0});
        return;
    }
    if (RowPeaks(frames, frameCount, format, channels, mins, maxs)) return;
    if (format.encoding == SampleEncoding::Float) {
        if (format.containerBytes == 8)
            return ScanAnyChannels<FloatSamples<double>>(frames, frameCount, channels, mins, maxs);
        return ScanAnyChannels<FloatSamples<float>>(frames, frameCount, channels, mins, maxs);
    }
    switch (format.containerBytes) {
        case 1: return ScanAnyChannels<Unsigned8>(frames, frameCount, channels, mins, maxs);
        case 2: return ScanAnyChannels<SignedTop16<2>>(frames, frameCount, channels, mins, maxs);
        case 3: return ScanAnyChannels<SignedTop16<3>>(frames, frameCount, channels, mins, maxs);
        case 4: return ScanAnyChannels<Signed32>(frames, frameCount, channels, mins, maxs);
        default:
            std::fill_n(mins, channels, int16_t{0});
            std::fill_n(maxs, channels, int16_t{0});
    }
}
