// The channel writers' plans, facts in and header out, for what no small file shows: an output
// past 4 GiB, whose ds64 counts the frames of its own format.
#include <gtest/gtest.h>

#include "tests/support/RiffBuilder.h"
#include "write/ChannelPlans.h"

namespace {

constexpr uint32_t kRate = 48000;

// An input as the plans read it: `dataBytes` sample bytes of 16-bit mono in `container`.
ChannelInput LargeMono(uint64_t dataBytes, Container container) {
    ChannelInput input;
    const WaveFormat format = RiffBuilder().Format(1, 1, kRate, 16).LastFormat();
    input.fmtBody = FormatBody(format);
    InputFacts& facts = input.facts;
    facts.format = format;
    facts.container = container;
    const bool riff = container == Container::Riff;
    facts.dataOffset = riff ? 44 : 80;
    facts.dataSize = dataBytes;
    facts.fileSize = facts.trailingFrom = facts.dataOffset + dataBytes;
    std::copy_n(riff ? "fmt " : "ds64", 4, facts.leadId);
    facts.leadBody = riff ? 16 : 28;
    input.chunks.chunks = {MakeChunk("fmt ", {}), MakeChunk("data", {})};
    input.chunks.from = {facts.dataOffset - 32, facts.dataOffset - 8};
    input.chunks.to = {facts.dataOffset - 8, facts.fileSize};
    if (!riff) {
        input.chunks.chunks.insert(input.chunks.chunks.begin(), MakeChunk("ds64", {}));
        input.chunks.from.insert(input.chunks.from.begin(), 12);
        input.chunks.to.insert(input.chunks.to.begin(), 48);
    }
    return input;
}

TEST(ChannelPlans, AFileInterleavedPast4GiBCountsItsOwnFramesInDs64) {
    const uint64_t half = 3ull << 30;  // 3 GiB each: 6 GiB of stereo
    for (const Container container : {Container::Riff, Container::Bw64}) {
        SCOPED_TRACE(ContainerName(container));
        const ChannelPlan plan =
            PlanInterleaved({LargeMono(half, container), LargeMono(half, container)});
        const OutputHeader& header = plan.plan.header;
        EXPECT_EQ(header.container,
                  container == Container::Bw64 ? Container::Bw64 : Container::Rf64);
        EXPECT_EQ(header.layout.dataBytes, 2 * half);
        EXPECT_EQ(plan.format.nChannels, 2);
        EXPECT_EQ(plan.format.nBlockAlign, 4);
        // ds64: riff size, data size, then the sample count: frames of the stereo output.
        bool found = false;
        for (const HeaderPatch& patch : header.patches) {
            const uint64_t valuesAt = patch.at == 12 ? 8 : patch.at == 20 ? 0 : 1;
            if (valuesAt == 1 || patch.bytes.size() < valuesAt + 24) continue;
            uint64_t frames = 0;
            for (int i = 7; i >= 0; --i) frames = frames << 8 | patch.bytes[valuesAt + 16 + i];
            EXPECT_EQ(frames, half / 2);
            found = true;
        }
        EXPECT_TRUE(found);
    }
}

}  // namespace
