#include "cli/Formats.h"

#include <cstdio>

#include "wave/SampleFormat.h"

namespace {

constexpr uint16_t kTagExtensible = 0xFFFE;
constexpr size_t kExtensibleBodyBytes = 40;

uint16_t Load16(const uint8_t* bytes) {
    return uint16_t(bytes[0] | bytes[1] << 8);
}

std::string GuidText(const uint8_t* guid) {
    char text[37];
    std::snprintf(text, sizeof text, "%08x-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x",
                  LoadLittle32(guid), Load16(guid + 4), Load16(guid + 6), guid[8], guid[9],
                  guid[10], guid[11], guid[12], guid[13], guid[14], guid[15]);
    return text;
}

}  // namespace

std::optional<ExtensibleFields> ReadExtensible(const WaveInfo& info) {
    if (info.format.wFormatTag != kTagExtensible || info.fmtBody.size() < kExtensibleBodyBytes)
        return std::nullopt;
    const uint8_t* body = info.fmtBody.data();
    return ExtensibleFields{.validBits = Load16(body + 18),
                            .channelMask = LoadLittle32(body + 20),
                            .subFormat = GuidText(body + 24)};
}

const char* FormatTagName(uint16_t tag) {
    switch (tag) {
    case 0x0001: return "PCM";
    case 0x0002: return "ADPCM";
    case 0x0003: return "IEEE float";
    case 0x0006: return "A-law";
    case 0x0007: return "mu-law";
    case 0x0011: return "IMA ADPCM";
    case 0x0050: return "MPEG";
    case 0x0055: return "MPEG layer 3";
    case kTagExtensible: return "extensible";
    default: return "unknown";
    }
}

bool SameFormat(const WaveInfo& a, const WaveInfo& b) {
    return SameSampleFormat(a.fmtBody.data(), a.fmtBody.size(), b.fmtBody.data(), b.fmtBody.size());
}

namespace {

// The bits of one sample as stored, and its valid bits.
uint16_t ContainerBits(const WaveInfo& info) {
    return uint16_t((info.format.wBitsPerSample + 7) / 8 * 8);
}

uint16_t ValidBits(const WaveInfo& info) {
    const std::optional<ExtensibleFields> ext = ReadExtensible(info);
    return ext ? ext->validBits : info.format.wBitsPerSample;
}

// The bytes of a frame of the file's channels and sample width.
uint32_t FrameBytes(const WaveInfo& info) {
    return uint32_t{info.format.nChannels} * ((info.format.wBitsPerSample + 7u) / 8u);
}

// "IMA ADPCM (tag 0x0011)", or for an extensible file its SubFormat.
std::string EncodingName(const WaveInfo& info) {
    const uint16_t tag = info.format.wFormatTag;
    if (const std::optional<ExtensibleFields> ext = ReadExtensible(info))
        return "extensible, sub-format " + ext->subFormat;
    char text[64];
    std::snprintf(text, sizeof text, "%s (tag 0x%04x)", FormatTagName(tag), unsigned(tag));
    return text;
}

std::string BlockAlignText(const WaveInfo& info) {
    return "its block align is " + std::to_string(info.format.nBlockAlign) + " where " +
           std::to_string(info.format.nChannels) + " channels of " +
           std::to_string(ContainerBits(info)) + "-bit samples need " +
           std::to_string(FrameBytes(info));
}

bool IsFloat(const WaveInfo& info) {
    const std::optional<ExtensibleFields> ext = ReadExtensible(info);
    return ext ? ext->subFormat.rfind("00000003-", 0) == 0 : info.format.wFormatTag == 3;
}

// What the program does not take of an uncompressed format: "40-bit integer samples", …
std::string UnsupportedDetail(const WaveInfo& info) {
    const WaveFormat& f = info.format;
    switch (FindFormatFault(info.fmtBody.data(), info.fmtBody.size())) {
    case FormatFault::ShortFmt:
        return "a fmt chunk of " + std::to_string(info.fmtBody.size()) + " bytes for tag " +
               std::to_string(f.wFormatTag);
    case FormatFault::SampleWidth:
        return std::to_string(f.wBitsPerSample) + (IsFloat(info) ? "-bit float" : "-bit integer") +
               " samples";
    case FormatFault::ValidBits:
        return std::to_string(ValidBits(info)) + " valid bits in " +
               std::to_string(ContainerBits(info)) + "-bit samples";
    case FormatFault::Channels: return std::to_string(f.nChannels) + " channels";
    case FormatFault::Rate: return "a rate of " + std::to_string(f.nSamplesPerSec) + " Hz";
    default: return "this format";
    }
}

}  // namespace

uint64_t FrameCount(const WaveInfo& info) {
    return info.format.nBlockAlign == 0 ? 0 : info.dataBytes / info.format.nBlockAlign;
}

bool IsCompressed(const WaveInfo& info) {
    return FindFormatFault(info.fmtBody.data(), info.fmtBody.size()) == FormatFault::NotPcm;
}

bool WindowPlays(const WaveInfo& info) { return !NotPlayableText(info); }

std::optional<std::string> NotPlayableText(const WaveInfo& info) {
    switch (FindFormatFault(info.fmtBody.data(), info.fmtBody.size())) {
    case FormatFault::None: break;
    case FormatFault::NotPcm: return "compressed";
    case FormatFault::BlockAlign: return "block align " + std::to_string(info.format.nBlockAlign) +
                                         " where " + std::to_string(FrameBytes(info)) +
                                         " is needed";
    default: return UnsupportedDetail(info);
    }
    if (FrameCount(info) > UINT32_MAX) return "more than 4294967295 frames";
    return std::nullopt;
}

std::optional<std::string> FormatRefusalText(const WaveInfo& info) {
    switch (FindFormatFault(info.fmtBody.data(), info.fmtBody.size())) {
    case FormatFault::None: return std::nullopt;
    case FormatFault::NotPcm: return "not PCM: " + EncodingName(info);
    case FormatFault::BlockAlign: return BlockAlignText(info);
    default: return "not supported: " + UnsupportedDetail(info);
    }
}

std::optional<std::string> DamageText(const WaveInfo& info) {
    switch (info.damage) {
    case DataDamage::None:
        if (FindFormatFault(info.fmtBody.data(), info.fmtBody.size()) == FormatFault::BlockAlign)
            return BlockAlignText(info);
        return std::nullopt;
    case DataDamage::SizeZero: return "the data size field is 0 though samples follow";
    case DataDamage::SizeUnset:
        return "the data size field is 0xFFFFFFFF: the recording was never finished";
    case DataDamage::Ds64Short:
        return "ds64 gives the data " + std::to_string(info.dataSize) +
               " bytes while more samples follow: the recording was never finished";
    case DataDamage::PastEnd:
        return "the data chunk claims " + std::to_string(info.dataSize) +
               " bytes, the file holds " +
               std::to_string(info.fileSize > info.dataOffset ? info.fileSize - info.dataOffset
                                                              : 0);
    }
    return std::nullopt;
}

const char* ReadFaultText(WaveReadResult result) {
    switch (result) {
    case WaveReadResult::Read: return "read";
    case WaveReadResult::CannotOpen: return "cannot open it (missing, unreadable or not a file)";
    case WaveReadResult::NotWave: return "not a wave file (no RIFF header, fmt or data chunk)";
    case WaveReadResult::BadDs64: return "its ds64 chunk is missing, short or claims too much";
    case WaveReadResult::BigEndian: return "big-endian RIFX is not supported";
    }
    return "cannot read it";
}
