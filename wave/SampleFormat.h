#pragma once
// What a fmt chunk's body says about the samples, for the formats the program can show, play
// and cut: integer PCM in 1–4 byte containers and IEEE float in 4 or 8, plain or extensible,
// 1–64 channels. Pure functions of the bytes given; safe on any thread.
#include <cstddef>
#include <cstdint>

enum class SampleEncoding { UnsignedInt, SignedInt, Float };

// The defaults describe "no file": rate 1 so that nothing divides by 0, no channels.
struct SampleFormat {
    SampleEncoding encoding = SampleEncoding::UnsignedInt;
    uint16_t containerBytes = 0;  // bytes one sample takes in a frame
    uint16_t validBits = 0;       // wBitsPerSample, or wValidBitsPerSample when extensible
    uint16_t channels = 0;
    uint32_t rate = 1;            // frames per second
    uint16_t blockAlign = 0;      // bytes per frame: channels × containerBytes
    bool extensible = false;
    uint32_t channelMask = 0;     // extensible only, else 0
    uint8_t subFormat[16] = {};   // extensible only, else zero
};

constexpr uint32_t kMaxSampleRate = 768000;
constexpr uint16_t kMaxChannels = 64;

// Why the program cannot show or cut a format: the first rule of DescribeSampleFormat that a
// fmt body breaks, in the order below.
enum class FormatFault {
    None,
    ShortFmt,     // under 16 bytes, or extensible under 40 bytes or with a cbSize under 22
    NotPcm,       // a tag, or an extensible SubFormat, other than integer PCM and IEEE float
    SampleWidth,  // integers outside 1–4 bytes, floats other than 4 or 8
    ValidBits,    // valid bits that do not fill more than the next smaller container
    Channels,     // 0 or more than 64
    Rate,         // 0 or more than 768,000 Hz
    BlockAlign,   // nBlockAlign other than channels × container bytes
};
FormatFault FindFormatFault(const uint8_t* fmtBody, size_t bodyBytes);

// True, filling *out, when the fmt body (`bodyBytes` long, as stored in the chunk) is a format
// the program opens: tag 1 (PCM), 3 (IEEE float) or 0xFFFE (extensible, body ≥ 40 bytes,
// cbSize ≥ 22, SubFormat PCM or IEEE float); integer containers of 1–4 bytes, float of 4 or
// 8; valid bits above the next smaller container and not above its own; 1–64 channels; a rate
// of 1–768,000 Hz; nBlockAlign equal to channels × container bytes. False, leaving *out as it
// was, for everything else (A-law, µ-law, ADPCM, MPEG, wider integers, a lying block align…).
bool DescribeSampleFormat(const uint8_t* fmtBody, size_t bodyBytes, SampleFormat* out);

// True when two fmt bodies mean the same samples, so that a join may put them in one file:
// the same first 16 bytes (tag, channels, rate, average bytes, block align, bits), and for
// extensible bodies the same valid bits, channel mask and SubFormat. Bytes past what the tag
// defines (an 18-byte body's cbSize 0) do not count. False when either body is too short to
// hold what its tag defines.
bool SameSampleFormat(const uint8_t* bodyA, size_t bytesA, const uint8_t* bodyB, size_t bytesB);
