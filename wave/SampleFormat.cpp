#include "wave/SampleFormat.h"

#include <cstring>

namespace {

constexpr uint16_t kTagPcm = 1;
constexpr uint16_t kTagFloat = 3;
constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kPlainBodyBytes = 16;
constexpr size_t kExtensibleBodyBytes = 40;
constexpr uint16_t kExtensionBytes = 22;  // cbSize of an extensible body

// The SubFormat GUIDs as stored: the format tag in the first two bytes, then the fixed tail.
constexpr uint8_t kPcmGuid[16] = {0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                  0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};
constexpr uint8_t kFloatGuid[16] = {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00,
                                    0x80, 0x00, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71};

uint16_t Le16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t Le32(const uint8_t* p) { return uint32_t(Le16(p)) | uint32_t(Le16(p + 2)) << 16; }

// *tag receives the tag a body stands for after its extension is read (1 or 3). NotPcm for any
// other, ShortFmt for an extensible body too short for its extension.
FormatFault EffectiveTag(const uint8_t* body, size_t bytes, SampleFormat& format, uint16_t* tag) {
    *tag = Le16(body);
    if (*tag == kTagPcm || *tag == kTagFloat) return FormatFault::None;
    if (*tag != kTagExtensible) return FormatFault::NotPcm;
    if (bytes < kExtensibleBodyBytes || Le16(body + 16) < kExtensionBytes)
        return FormatFault::ShortFmt;
    format.extensible = true;
    format.channelMask = Le32(body + 20);
    std::memcpy(format.subFormat, body + 24, sizeof format.subFormat);
    *tag = std::memcmp(format.subFormat, kPcmGuid, 16) == 0     ? kTagPcm
           : std::memcmp(format.subFormat, kFloatGuid, 16) == 0 ? kTagFloat
                                                                : 0;
    return *tag == 0 ? FormatFault::NotPcm : FormatFault::None;
}

// A container of `bytes` holds from one bit more than the next smaller container up to its
// own width: 12 bits in 2 bytes, 20 in 3.
bool ValidBitsFit(uint16_t validBits, uint16_t bytes) {
    return validBits > 8u * (bytes - 1u) && validBits <= 8u * bytes;
}

bool EncodingFits(SampleFormat& format, uint16_t tag) {
    const uint16_t bytes = format.containerBytes;
    if (tag == kTagFloat) {
        format.encoding = SampleEncoding::Float;
        return bytes == 4 || bytes == 8;
    }
    format.encoding = bytes == 1 ? SampleEncoding::UnsignedInt : SampleEncoding::SignedInt;
    return bytes >= 1 && bytes <= 4;
}

// Fills *format from the body and gives the first rule it breaks.
FormatFault Describe(const uint8_t* fmtBody, size_t bodyBytes, SampleFormat* format) {
    if (fmtBody == nullptr || bodyBytes < kPlainBodyBytes) return FormatFault::ShortFmt;
    uint16_t tag = 0;
    if (const FormatFault fault = EffectiveTag(fmtBody, bodyBytes, *format, &tag);
        fault != FormatFault::None)
        return fault;
    format->channels = Le16(fmtBody + 2);
    format->rate = Le32(fmtBody + 4);
    format->blockAlign = Le16(fmtBody + 12);
    const uint16_t bitsPerSample = Le16(fmtBody + 14);
    format->containerBytes = uint16_t((bitsPerSample + 7u) / 8u);
    format->validBits = format->extensible ? Le16(fmtBody + 18) : bitsPerSample;

    if (!EncodingFits(*format, tag)) return FormatFault::SampleWidth;
    if (!ValidBitsFit(format->validBits, format->containerBytes)) return FormatFault::ValidBits;
    if (format->channels < 1 || format->channels > kMaxChannels) return FormatFault::Channels;
    if (format->rate < 1 || format->rate > kMaxSampleRate) return FormatFault::Rate;
    // A block align that disagrees with the frame would put a cut off the frame grid.
    if (format->blockAlign != uint32_t{format->channels} * format->containerBytes)
        return FormatFault::BlockAlign;
    return FormatFault::None;
}

}  // namespace

FormatFault FindFormatFault(const uint8_t* fmtBody, size_t bodyBytes) {
    SampleFormat format;
    return Describe(fmtBody, bodyBytes, &format);
}

bool DescribeSampleFormat(const uint8_t* fmtBody, size_t bodyBytes, SampleFormat* out) {
    SampleFormat format;
    if (Describe(fmtBody, bodyBytes, &format) != FormatFault::None) return false;
    *out = format;
    return true;
}

bool SameSampleFormat(const uint8_t* bodyA, size_t bytesA, const uint8_t* bodyB, size_t bytesB) {
    if (bodyA == nullptr || bodyB == nullptr) return false;
    if (bytesA < kPlainBodyBytes || bytesB < kPlainBodyBytes) return false;
    if (std::memcmp(bodyA, bodyB, kPlainBodyBytes) != 0) return false;
    if (Le16(bodyA) != kTagExtensible) return true;
    if (bytesA < kExtensibleBodyBytes || bytesB < kExtensibleBodyBytes) return false;
    // Valid bits, channel mask and SubFormat; cbSize (bytes 16–17) says only how long it is.
    return std::memcmp(bodyA + 18, bodyB + 18, kExtensibleBodyBytes - 18) == 0;
}
