#include "cli/ChannelNames.h"

#include "points/PartNames.h"
#include "wave/ChannelLayout.h"

namespace {

constexpr std::string_view kDefaultTemplate = "{stem}-{track}.wav";

// "1+2" for channels 0 and 1: the numbers from 1, or each channel's own text, joined by '+'.
template <typename Text>
std::string Joined(const std::vector<uint16_t>& channels, Text text) {
    std::string joined;
    for (size_t i = 0; i < channels.size(); ++i) joined += (i ? "+" : "") + text(channels[i]);
    return joined;
}

}  // namespace

std::optional<std::string> ChannelTemplateFault(std::string_view nameTemplate) {
    return TemplateFaultOf(nameTemplate, {"{stem}", "{channel}", "{track}"});
}

std::vector<std::string> TrackLabels(const std::vector<std::vector<uint16_t>>& takes,
                                     const std::vector<std::string>& trackNames, uint32_t mask) {
    const auto label = [&](uint16_t channel) {
        const std::string named = channel < trackNames.size() ? SafeLabel(trackNames[channel]) : "";
        if (!named.empty()) return named;
        const char* speaker = SpeakerName(SpeakerOfChannel(mask, channel));
        return speaker ? std::string(speaker) : std::to_string(channel + 1);
    };
    std::vector<std::string> labels;
    for (const std::vector<uint16_t>& take : takes) labels.push_back(Joined(take, label));
    NumberRepeatedLabels(labels);
    return labels;
}

std::string ChannelFileName(std::string_view nameTemplate, const std::string& stem,
                            const std::vector<uint16_t>& channels, const std::string& track) {
    const std::string numbers =
        Joined(channels, [](uint16_t channel) { return std::to_string(channel + 1); });
    return FillTemplate(nameTemplate.empty() ? kDefaultTemplate : nameTemplate,
                        {{"{stem}", stem}, {"{channel}", numbers}, {"{track}", track}});
}
