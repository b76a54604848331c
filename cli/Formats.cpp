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
    case 0x0055: return "MPEG layer 3";
    case kTagExtensible: return "extensible";
    default: return "unknown";
    }
}

bool SameFormat(const WaveInfo& a, const WaveInfo& b) {
    return SameSampleFormat(a.fmtBody.data(), a.fmtBody.size(), b.fmtBody.data(), b.fmtBody.size());
}

uint64_t FrameCount(const WaveInfo& info) {
    return info.format.nBlockAlign == 0 ? 0 : info.dataBytes / info.format.nBlockAlign;
}

bool WindowPlays(const WaveInfo& info) {
    SampleFormat format;
    return DescribeSampleFormat(info.fmtBody.data(), info.fmtBody.size(), &format) &&
           info.dataBytes / format.blockAlign <= UINT32_MAX;
}

std::optional<std::string> DamageText(const WaveInfo& info) {
    switch (info.damage) {
    case DataDamage::None: return std::nullopt;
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
    }
    return "cannot read it";
}
