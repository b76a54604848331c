#include "playback/OutputRing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

TEST_F(OutputRingTest, FormatComesFromRateBitsAndChannels) {
    struct Case {
        uint32_t rate;
        uint16_t bits, channels, blockAlign;
        uint32_t avgBytesPerSec;
    };
    const Case cases[] = {{44100, 16, 2, 4, 176400},
                          {8000, 8, 1, 1, 8000},
                          {44100, 24, 2, 6, 264600},
                          {8000, 12, 1, 1, 8000}};
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenOutput(ring, c.rate, c.bits, c.channels, 1000));
        EXPECT_EQ(hub.lastFormat.blockAlign, c.blockAlign) << c.bits << "x" << c.channels;
        EXPECT_EQ(hub.lastFormat.avgBytesPerSec, c.avgBytesPerSec);
        EXPECT_EQ(hub.lastFormat.rate, c.rate);
        EXPECT_EQ(hub.lastFormat.bits, c.bits);
        EXPECT_EQ(hub.lastFormat.channels, c.channels);
        CloseOutput(ring);
    }
}

TEST_F(OutputRingTest, OpenRingHasEightFreeSlotsStartingAtZero) {
    ASSERT_TRUE(OpenOutput(ring, 8000, 8, 1, 800));
    for (const WaveHeader& header : ring.headers) {
        EXPECT_NE(header.lpData, nullptr);
        EXPECT_EQ(header.dwBufferLength, 800u);
        EXPECT_EQ(header.dwFlags, WHDR_DONE);
    }
    EXPECT_EQ(NextFreeBuffer(ring), &ring.headers[0]);
    EXPECT_EQ(PlayedFrames(ring), 0u);
}

TEST_F(OutputRingTest, SlotsGoInRingOrderAndWrapOncePlayed) {
    ASSERT_TRUE(OpenOutput(ring, 8000, 16, 1, 100));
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
    ASSERT_TRUE(OpenOutput(ring, 8000, 8, 1, 100));
    Submit(4, 1);
    Submit(0, 2);
    EXPECT_EQ(ring.nextSlot, 2);
    EXPECT_EQ(ring.headers[1].dwFlags & WHDR_DONE, 0u);
    hub.Advance(4);
    NextFreeBuffer(ring);
    EXPECT_EQ(ring.headers[1].dwFlags & WHDR_DONE, WHDR_DONE);
}

TEST_F(OutputRingTest, ResetFreesEverySlotButKeepsNextSlot) {
    ASSERT_TRUE(OpenOutput(ring, 8000, 8, 1, 100));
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
    ASSERT_TRUE(OpenOutput(ring, 8000, 8, 1, 100));
    Submit(10, 1);
    AudioDevice* device = ring.device.get();
    uint8_t* firstBuffer = ring.headers[0].lpData;
    EXPECT_FALSE(OpenOutput(ring, 44100, 16, 2, 4000));
    EXPECT_EQ(ring.device.get(), device);
    EXPECT_EQ(ring.headers[0].lpData, firstBuffer);
    EXPECT_EQ(ring.bufferBytes, 100u);
    EXPECT_EQ(ring.nextSlot, 1);
    EXPECT_EQ(hub.opens, 1);
}

TEST_F(OutputRingTest, FailedOpensLeaveRingClosed) {
    EXPECT_FALSE(OpenOutput(ring, 8000, 8, 1, 0)) << "no buffer capacity";
    EXPECT_EQ(ring.device, nullptr);
    EXPECT_EQ(hub.current, nullptr) << "the device opened for it is closed again";

    hub.refuseNextOpen = true;
    EXPECT_FALSE(OpenOutput(ring, 8000, 8, 1, 100)) << "the device refuses";
    EXPECT_EQ(ring.device, nullptr);
    for (const WaveHeader& header : ring.headers) EXPECT_EQ(header.lpData, nullptr);
}

TEST_F(OutputRingTest, ClosedRingYieldsNothing) {
    EXPECT_EQ(CloseOutput(ring), 0);
    EXPECT_EQ(NextFreeBuffer(ring), nullptr);
    EXPECT_EQ(PlayedFrames(ring), 0u);

    ASSERT_TRUE(OpenOutput(ring, 8000, 8, 1, 100));
    EXPECT_EQ(CloseOutput(ring), 0);
    EXPECT_EQ(hub.current, nullptr);
    EXPECT_EQ(NextFreeBuffer(ring), nullptr) << "whatever flags the slots kept";
    EXPECT_EQ(PlayedFrames(ring), 0u);
    for (const WaveHeader& header : ring.headers) EXPECT_EQ(header.lpData, nullptr);
}

}  // namespace
