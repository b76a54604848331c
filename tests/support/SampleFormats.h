#pragma once
// Described formats for tests, made the way a load makes them: from the fmt body the wave
// builder writes. A format DescribeSampleFormat refuses comes back as the default (no file).
#include <cstdint>
#include <vector>

#include "tests/support/RiffBuilder.h"
#include "wave/SampleFormat.h"

inline SampleFormat DescribedBody(const std::vector<uint8_t>& body) {
    SampleFormat format;
    DescribeSampleFormat(body.data(), body.size(), &format);
    return format;
}

// Tag 1 (PCM) or 3 (IEEE float), 16-byte fmt body.
inline SampleFormat PlainFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    return DescribedBody(FormatBody(RiffBuilder().Format(tag, channels, rate, bits).LastFormat()));
}

// Extensible, SubFormat PCM (1) or IEEE float (3), no channel mask.
inline SampleFormat ExtensibleFormat(uint16_t subTag, uint16_t channels, uint32_t rate,
                                     uint16_t containerBits, uint16_t validBits) {
    return DescribedBody(
        ExtensibleFormatBody(subTag, channels, rate, containerBits, validBits, 0));
}
