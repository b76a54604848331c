#include "wave/ChannelNames.h"

namespace {

// The speakers of the channel mask, bit 0 first, as a mixing desk labels them.
constexpr const char* kSpeakers[] = {"L",  "R",   "C",   "LFE", "Ls",  "Rs",  "Lc",  "Rc",  "Cs",
                                     "Lss", "Rss", "Tc", "Tfl", "Tfc", "Tfr", "Tbl", "Tbc", "Tbr"};
constexpr uint32_t kSpeakerCount = sizeof kSpeakers / sizeof kSpeakers[0];

}  // namespace

std::vector<std::string> ChannelNames(const SampleFormat& format) {
    std::vector<std::string> names;
    if (!format.extensible && format.channels == 2)
        return {"L", "R"};
    // The mask names the first channels, in the order of its bits; any past them are numbered.
    uint32_t bit = 0;
    for (uint16_t channel = 0; channel < format.channels; ++channel) {
        while (bit < kSpeakerCount && !(format.channelMask >> bit & 1))
            ++bit;
        names.push_back(bit < kSpeakerCount ? kSpeakers[bit++] : std::to_string(channel + 1));
    }
    return names;
}
