#include "write/ChannelPlans.h"

#include <optional>

#include "meta/FactFixup.h"
#include "meta/IxmlTracks.h"
#include "meta/MetaFixups.h"
#include "wave/ChannelLayout.h"
#include "wave/SampleFormat.h"
#include "write/Planner.h"

namespace {

// The body of the file's first iXML chunk, or null.
const std::vector<uint8_t>* IxmlBodyOf(const InputChunks& chunks) {
    for (const Chunk& chunk : chunks.chunks)
        if (HasId(chunk, "iXML")) return chunk.body.empty() ? nullptr : &chunk.body;
    return nullptr;
}

uint32_t ChannelMaskOf(const std::vector<uint8_t>& fmtBody) {
    SampleFormat format;
    return DescribeSampleFormat(fmtBody.data(), fmtBody.size(), &format) ? format.channelMask : 0;
}

// The input's chunks for the output: its first fmt and iXML bodies replaced, fact counting
// `frames` (as RF64 writes it when `rf64`), the MD5 chunks listed to be filled.
FixedChunks FixChunks(const std::vector<Chunk>& chunks, const std::vector<uint8_t>& fmt,
                      const std::optional<std::vector<uint8_t>>& ixml, uint64_t frames,
                      bool rf64) {
    FixedChunks fixed{chunks, {}, {}};
    bool fmtSet = false, ixmlSet = !ixml;
    for (size_t i = 0; i < fixed.chunks.size(); ++i) {
        Chunk& chunk = fixed.chunks[i];
        if (HasId(chunk, "fmt ") && !fmtSet) {
            chunk.body = fmt;
            fmtSet = true;
        } else if (HasId(chunk, "iXML") && !ixmlSet) {
            chunk.body = *ixml;
            ixmlSet = true;
        } else if (HasId(chunk, "fact")) {
            FixFact(chunk, frames, rf64, fixed.report);
        } else if (HasId(chunk, "MD5 ")) {
            fixed.md5Chunks.push_back(i);
        }
    }
    return fixed;
}

// The output of `channels` of the inputs with `first`'s header, `fmt` and `ixml` (nothing: kept):
// its samples, written elsewhere, framed by the first input's chunks as fixed for it.
ChannelPlan PlanChannelOutput(const ChannelInput& first, std::vector<uint8_t> fmt,
                              const std::optional<std::vector<uint8_t>>& ixml,
                              std::vector<ChannelSource> channels) {
    ChannelPlan out;
    out.format = DecodeWaveFormat(fmt.data());
    out.channels = std::move(channels);
    const uint64_t frames = first.facts.dataSize / first.facts.format.nBlockAlign;
    // The ds64 an output may need counts frames of its own format.
    InputFacts laid = first.facts;
    laid.format = out.format;
    const OutputDraft draft{laid, {}, frames * out.format.nBlockAlign, {}, {}};
    PlanEdits edits;
    edits.chunks = &first.chunks;
    edits.fixups = [&](bool wide) {
        return FixChunks(first.chunks.chunks, fmt, ixml, frames, wide);
    };
    out.plan = PlanOutput(draft, edits).plan;
    // The caller fills them from the samples it copies; the plan's own writer copies none.
    out.md5At = std::move(out.plan.md5At);
    out.plan.md5At.clear();
    return out;
}

}  // namespace

ChannelPlan PlanTakenChannels(const ChannelInput& source, const std::vector<uint16_t>& taken) {
    const uint32_t mask = ChannelMaskOf(source.fmtBody);
    std::vector<uint32_t> speakers;
    std::vector<ChannelSource> channels;
    std::vector<TrackSource> tracks;
    const std::vector<uint8_t>* ixml = IxmlBodyOf(source.chunks);
    for (const uint16_t channel : taken) {
        speakers.push_back(SpeakerOfChannel(mask, channel));
        channels.push_back({0, channel});
        tracks.push_back({ixml, channel, ""});
    }
    std::vector<uint8_t> fmt =
        FmtForChannels(source.fmtBody, uint16_t(taken.size()), MaskOfSpeakers(speakers));
    return PlanChannelOutput(source, std::move(fmt),
                             ixml ? RebuildIxmlTracks(*ixml, tracks) : std::nullopt,
                             std::move(channels));
}

ChannelPlan PlanInterleaved(const std::vector<ChannelInput>& inputs) {
    std::vector<uint32_t> speakers;
    std::vector<ChannelSource> channels;
    std::vector<TrackSource> tracks;
    for (size_t i = 0; i < inputs.size(); ++i) {
        const uint32_t mask = ChannelMaskOf(inputs[i].fmtBody);
        const uint16_t count = inputs[i].facts.format.nChannels;
        for (uint16_t channel = 0; channel < count; ++channel) {
            speakers.push_back(SpeakerOfChannel(mask, channel));
            channels.push_back({i, channel});
            const std::string name =
                count == 1 ? inputs[i].name : inputs[i].name + " " + std::to_string(channel + 1);
            tracks.push_back({IxmlBodyOf(inputs[i].chunks), channel, name});
        }
    }
    std::vector<uint8_t> fmt = FmtForChannels(inputs.front().fmtBody, uint16_t(channels.size()),
                                              MaskOfSpeakers(speakers));
    const std::vector<uint8_t>* ixml = IxmlBodyOf(inputs.front().chunks);
    return PlanChannelOutput(inputs.front(), std::move(fmt),
                             ixml ? RebuildIxmlTracks(*ixml, tracks) : std::nullopt,
                             std::move(channels));
}
