#include "cli/ChannelInputs.h"

#include "cli/Errors.h"
#include "cli/InfoMetadata.h"
#include "cli/Inputs.h"
#include "meta/IxmlTracks.h"

int ReadChannelInput(const std::string& path, WaveInfo* info, SampleFormat* format) {
    if (const int code = ReadSoundInput(path, info)) return code;
    if (!DescribeSampleFormat(info->fmtBody.data(), info->fmtBody.size(), format))
        return FailOn(kExitFailure, path,
                      "its samples are not integer PCM or float in whole bytes with a block "
                      "align of one frame; they cannot be taken apart by channel");
    return kExitOk;
}

std::vector<std::string> ReadTrackNames(const std::string& path, const WaveInfo& info,
                                        uint16_t channels) {
    const std::optional<std::vector<uint8_t>> body = ReadFirstChunkBody(path, info, "iXML");
    return body ? IxmlTrackNames(*body, channels) : std::vector<std::string>(channels);
}

std::string SampleText(const SampleFormat& format) {
    std::string text = std::to_string(format.validBits) + "-bit " +
                       (format.encoding == SampleEncoding::Float ? "float" : "integer");
    if (format.validBits != format.containerBytes * 8u)
        text += " in " + std::to_string(format.containerBytes) + " bytes";
    return text;
}
