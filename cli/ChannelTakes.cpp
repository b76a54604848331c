#include "cli/ChannelTakes.h"

#include <charconv>

#include "wave/ChannelLayout.h"
#include "wave/SampleFormat.h"

namespace {

std::vector<std::string_view> Pieces(std::string_view text, char separator) {
    std::vector<std::string_view> pieces;
    for (size_t at = 0;;) {
        const size_t end = text.find(separator, at);
        pieces.push_back(text.substr(at, end - at));
        if (end == std::string_view::npos) return pieces;
        at = end + 1;
    }
}

// A channel number from 1 to 65535, or 0.
uint16_t NumberOf(std::string_view text) {
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value > 0xFFFF) return 0;
    return uint16_t(value);
}

std::optional<ChannelRef> RefOf(std::string_view text) {
    if (const uint16_t number = NumberOf(text)) return ChannelRef{number, 0, std::string(text)};
    if (const std::optional<uint32_t> speaker = SpeakerNamed(text))
        return ChannelRef{0, *speaker, std::string(text)};
    return std::nullopt;
}

// "3-6": one file for each channel from the first to the last.
bool AddRange(std::string_view item, TakeList& takes) {
    const size_t dash = item.find('-');
    const uint16_t first = NumberOf(item.substr(0, dash)), last = NumberOf(item.substr(dash + 1));
    if (first == 0 || last < first) return false;
    for (uint32_t n = first; n <= last; ++n)
        takes.push_back({ChannelRef{uint16_t(n), 0, std::to_string(n)}});
    return true;
}

// "1+2", "L", "3": one file of these channels in this order.
bool AddChannels(std::string_view item, TakeList& takes) {
    std::vector<ChannelRef> file;
    for (const std::string_view piece : Pieces(item, '+')) {
        const std::optional<ChannelRef> ref = RefOf(piece);
        if (!ref) return false;
        file.push_back(*ref);
    }
    takes.push_back(std::move(file));
    return true;
}

// The 0-based channel `ref` names in a file of `channels` channels under `mask`; `channels` or
// more when the file has no such channel.
uint32_t ChannelOf(const ChannelRef& ref, uint16_t channels, uint32_t mask) {
    if (ref.number) return ref.number - 1u;
    uint16_t channel = 0;
    while (channel < channels && SpeakerOfChannel(mask, channel) != ref.speaker) ++channel;
    return channel;
}

}  // namespace

std::optional<TakeList> ParseTakeList(std::string_view list, std::string* fault) {
    TakeList takes;
    for (const std::string_view item : Pieces(list, ',')) {
        const bool range =
            item.find('-') != std::string_view::npos && item.find('+') == std::string_view::npos;
        if (range ? AddRange(item, takes) : AddChannels(item, takes)) continue;
        *fault = "--take " + std::string(list) + ": \"" + std::string(item) +
                 "\" is not a channel (1, 2 …), a range (3-6), a speaker (L, R, C, LFE …) or "
                 "channels joined by + (1+2)";
        return std::nullopt;
    }
    return takes;
}

std::optional<std::vector<std::vector<uint16_t>>> ResolveTakes(const TakeList& takes,
                                                               uint16_t channels, uint32_t mask,
                                                               std::string* fault) {
    std::vector<std::vector<uint16_t>> files;
    for (const std::vector<ChannelRef>& take : takes) {
        if (take.size() > kMaxChannels) {
            *fault = "--take: a file of " + std::to_string(take.size()) +
                     " channels; a file holds at most " + std::to_string(kMaxChannels);
            return std::nullopt;
        }
        std::vector<uint16_t>& file = files.emplace_back();
        for (const ChannelRef& ref : take) {
            const uint32_t channel = ChannelOf(ref, channels, mask);
            if (channel < channels) {
                file.push_back(uint16_t(channel));
                continue;
            }
            *fault = "--take " + ref.text + ": " +
                     (ref.number ? "the file has " + std::to_string(channels) + " channels"
                                 : "no channel of the file feeds that speaker");
            return std::nullopt;
        }
    }
    return files;
}

std::vector<std::vector<uint16_t>> EveryChannel(uint16_t channels) {
    std::vector<std::vector<uint16_t>> files;
    for (uint16_t channel = 0; channel < channels; ++channel) files.push_back({channel});
    return files;
}
