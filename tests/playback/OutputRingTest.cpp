#include "playback/OutputRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/support/SampleFormats.h"
#include "tests/support/VirtualAudioDevice.h"

namespace {

class OutputRingTest : public ::testing::Test {
protected:
    OutputRingTest() {
        SetVirtualAudioHub(&hub);
        ring.opener = OpenVirtualAudioDevice;
    }
    ~OutputRingTest() override {
        CloseOutput(ring);
        SetVirtualAudioHub(nullptr);
    }

    // Fills slot nextSlot with `bytes` bytes of `value` and submits it; the slot it used.
    int Submit(uint32_t bytes, uint8_t value) {
        WaveHeader* header = NextFreeBuffer(ring);
        EXPECT_NE(header, nullptr);
        if (!header) return -1;
        int slot = int(header - ring.headers);
        std::fill(header->lpData, header->lpData + bytes, value);
        header->dwBufferLength = bytes;
        SubmitBuffer(ring);
        return slot;
    }

    VirtualAudioHub hub;  // outlives the ring's device
    OutputRing ring;
};

// The device gets the file's samples in the nearest type it has, the file's channels when it
// takes them, and slots of an eighth of a second whatever the header's byte rate says.
TEST_F(OutputRingTest, DeviceFormatAndSlotsComeFromTheFileFormat) {
    struct Case {
        const char* what;
        SampleFormat source;
        uint16_t deviceTakes;  // most channels the device opens with
        PcmSample sample;
        uint16_t channels, blockAlign;
        uint32_t slotBytes;
    };
    const Case cases[] = {
        {"16-bit stereo", PlainFormat(1, 2, 44100, 16), 8, PcmSample::S16, 2, 4, 5513 * 4},
        {"8-bit mono", PlainFormat(1, 1, 8000, 8), 8, PcmSample::U8, 1, 1, 1000},
        {"12 in 16", PlainFormat(1, 1, 8000, 12), 8, PcmSample::S16, 1, 2, 2000},
        {"24-bit widened", PlainFormat(1, 2, 48000, 24), 8, PcmSample::S32, 2, 8, 6000 * 8},
        {"20 in 24", ExtensibleFormat(1, 2, 48000, 24, 20), 8, PcmSample::S32, 2, 8, 6000 * 8},
        {"32-bit", PlainFormat(1, 1, 96000, 32), 8, PcmSample::S32, 1, 4, 12000 * 4},
        {"float", PlainFormat(3, 2, 44100, 32), 8, PcmSample::F32, 2, 8, 5513 * 8},
        {"double narrowed", PlainFormat(3, 1, 44100, 64), 8, PcmSample::F32, 1, 4, 5513 * 4},
        {"6 ch taken", ExtensibleFormat(1, 6, 48000, 24, 24), 8, PcmSample::S32, 6, 24, 6000 * 24},
        {"6 ch refused", ExtensibleFormat(1, 6, 48000, 24, 24), 2, PcmSample::S32, 2, 8, 6000 * 8},
        {"12 ch", ExtensibleFormat(1, 12, 48000, 16, 16), 64, PcmSample::S16, 2, 4, 6000 * 4},
        {"1 Hz", PlainFormat(1, 2, 1, 16), 8, PcmSample::S16, 2, 4, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub.maxChannels = c.deviceTakes;
        ASSERT_TRUE(OpenOutput(ring, c.source));
        EXPECT_EQ(hub.lastFormat.sample, c.sample);
        EXPECT_EQ(hub.lastFormat.channels, c.channels);
        EXPECT_EQ(hub.lastFormat.blockAlign, c.blockAlign);
        EXPECT_EQ(hub.lastFormat.rate, c.source.rate);
        EXPECT_EQ(hub.lastFormat.avgBytesPerSec, c.source.rate * c.blockAlign);
        EXPECT_EQ(ring.bufferBytes, c.slotBytes);
        EXPECT_EQ(ring.sizes.pieceBytes, ring.sizes.slotFrames * c.source.blockAlign);
        CloseOutput(ring);
    }
}

// A piece goes into a slot converted, and no more frames than a slot holds.
TEST_F(OutputRingTest, FillSlotConvertsAtMostOneSlotOfFrames) {
    const SampleFormat source = PlainFormat(1, 1, 8, 24);  // one frame a slot
    ASSERT_TRUE(OpenOutput(ring, source));
    const std::vector<uint8_t> frames = {0x11, 0x22, 0x33, 0x44, 0x55, 0x66};
    WaveHeader* slot = NextFreeBuffer(ring);
    ASSERT_NE(slot, nullptr);
    FillSlot(ring, *slot, frames.data(), 2);
    ASSERT_EQ(slot->dwBufferLength, 4u);
    EXPECT_EQ(std::vector<uint8_t>(slot->lpData, slot->lpData + 4),
              (std::vector<uint8_t>{0x00, 0x11, 0x22, 0x33}));
}

TEST_F(OutputRingTest, OpenRingHasEightFreeSlotsStartingAtZero) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 8000, 8)));
    for (const WaveHeader& header : ring.headers) {
        EXPECT_NE(header.lpData, nullptr);
        EXPECT_EQ(header.dwBufferLength, 1000u);
        EXPECT_EQ(header.dwFlags, WHDR_DONE);
    }
    EXPECT_EQ(NextFreeBuffer(ring), &ring.headers[0]);
    EXPECT_EQ(PlayedFrames(ring), 0u);
}

TEST_F(OutputRingTest, SlotsGoInRingOrderAndWrapOncePlayed) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 8000, 16)));
    for (int i = 0; i < kRingSlots; ++i) EXPECT_EQ(Submit(10, uint8_t(i)), i);
    EXPECT_EQ(ring.nextSlot, 0);
    EXPECT_EQ(NextFreeBuffer(ring), nullptr) << "8 unplayed slots fill the ring";

    hub.Advance(4);  // 8 of slot 0's 10 bytes: still busy
    EXPECT_EQ(NextFreeBuffer(ring), nullptr);
    hub.Advance(1);
    EXPECT_EQ(PlayedFrames(ring), 5u);
    EXPECT_EQ(Submit(10, 8), 0) << "the ninth submit goes to slot 0";
    EXPECT_EQ(ring.nextSlot, 1);

    hub.Advance(1000);
    std::vector<uint8_t> expected;
    for (int i = 0; i <= kRingSlots; ++i) expected.insert(expected.end(), 10, uint8_t(i));
    EXPECT_EQ(hub.played, expected) << "bytes reach the device whole and in order";
    EXPECT_EQ(PlayedFrames(ring), 45u);
}

TEST_F(OutputRingTest, EmptySlotIsSubmittedLikeAnyOther) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 8000, 8)));
    Submit(4, 1);
    Submit(0, 2);
    EXPECT_EQ(ring.nextSlot, 2);
    EXPECT_EQ(ring.headers[1].dwFlags & WHDR_DONE, 0u);
    hub.Advance(4);
    NextFreeBuffer(ring);
    EXPECT_EQ(ring.headers[1].dwFlags & WHDR_DONE, WHDR_DONE);
}

TEST_F(OutputRingTest, ResetFreesEverySlotButKeepsNextSlot) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 8000, 8)));
    for (int i = 0; i < 3; ++i) Submit(50, 7);
    hub.Advance(20);
    ResetOutput(ring);
    EXPECT_EQ(PlayedFrames(ring), 0u);
    EXPECT_EQ(NextFreeBuffer(ring), &ring.headers[3]);
    for (const WaveHeader& header : ring.headers) EXPECT_EQ(header.dwFlags, WHDR_DONE);
    hub.Advance(100);
    EXPECT_EQ(hub.played.size(), 20u) << "reset drops what was queued";
}

TEST_F(OutputRingTest, OpenOnOpenRingChangesNothing) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 8000, 8)));
    Submit(10, 1);
    AudioDevice* device = ring.device.get();
    uint8_t* firstBuffer = ring.headers[0].lpData;
    EXPECT_FALSE(OpenOutput(ring, PlainFormat(1, 2, 44100, 16)));
    EXPECT_EQ(ring.device.get(), device);
    EXPECT_EQ(ring.headers[0].lpData, firstBuffer);
    EXPECT_EQ(ring.bufferBytes, 1000u);
    EXPECT_EQ(ring.nextSlot, 1);
    EXPECT_EQ(hub.opens, 1);
}

TEST_F(OutputRingTest, FailedOpensLeaveRingClosed) {
    EXPECT_FALSE(OpenOutput(ring, SampleFormat{})) << "no format: no buffer capacity";
    EXPECT_EQ(ring.device, nullptr);
    EXPECT_EQ(hub.opens, 0) << "no device is opened for it";

    hub.refuseNextOpen = true;
    EXPECT_FALSE(OpenOutput(ring, PlainFormat(1, 1, 8000, 8))) << "the device refuses";
    EXPECT_EQ(ring.device, nullptr);
    for (const WaveHeader& header : ring.headers) EXPECT_EQ(header.lpData, nullptr);
}

TEST_F(OutputRingTest, ClosedRingYieldsNothing) {
    EXPECT_EQ(CloseOutput(ring), 0);
    EXPECT_EQ(NextFreeBuffer(ring), nullptr);
    EXPECT_EQ(PlayedFrames(ring), 0u);

    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 8000, 8)));
    EXPECT_EQ(CloseOutput(ring), 0);
    EXPECT_EQ(hub.current, nullptr);
    EXPECT_EQ(NextFreeBuffer(ring), nullptr) << "whatever flags the slots kept";
    EXPECT_EQ(PlayedFrames(ring), 0u);
    for (const WaveHeader& header : ring.headers) EXPECT_EQ(header.lpData, nullptr);
}

}  // namespace
