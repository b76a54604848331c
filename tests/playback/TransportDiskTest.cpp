// Both players through the program's own SDL device on SDL's disk driver, which writes every
// byte that reaches the device to a file: what the file holds is what would have been heard.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include "app/OpenFlow.h"
#include "playback/OutputRing.h"
#include "region/BlockChain.h"
#include "shell/MainWindow.h"
#include "tests/playback/FormatFiles.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/UiTestSupport.h"
#include "view/ViewPainting.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kFrameBytes = 4;

class TransportDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        // This process only: the disk driver, a file of this test's own, and fast buffers.
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
        setenv("SDL_DISKAUDIODELAY", "5", 1);
        window = std::make_unique<MainWindow>(OpenSdlAudioDevice);
        file.Format(1, 2, kRate, 16).DataFrames(kRate * 7 / 2).Chunk("LIST",
                                                                     std::vector<uint8_t>(4000, 0x5A));
        Open(file);
    }
    void Open(const RiffBuilder& wave) {
        std::string path = dir.File("play.wav");
        ASSERT_EQ(wave.WriteTo(path), 1);
        std::snprintf(window->session().document.path, kPathBufferBytes, "%s", path.c_str());
        ASSERT_EQ(OpenPath(*window), 1);
        ASSERT_NE(window->session().ring.device, nullptr) << "SDL's disk driver did not open";
    }
    // The region as Pickup holds it, from the file's first second: one-second blocks.
    void LoadRegion(const std::vector<uint8_t>& samples) {
        Session& s = window->session();
        const uint32_t blockBytes = s.document.rate * s.document.FrameBytes();
        const int count = int((samples.size() + blockBytes - 1) / blockBytes);
        ASSERT_EQ(InitChain(s.chain, blockBytes, count), 1);
        Block* block = s.chain.head.next;
        for (size_t at = 0; at < samples.size(); at += blockBytes, block = block->next) {
            block->length = uint32_t(std::min<size_t>(blockBytes, samples.size() - at));
            std::copy(samples.begin() + long(at), samples.begin() + long(at + block->length),
                      block->data);
        }
        s.region.regionStart = 0;
        s.region.regionLength = uint32_t(samples.size() / s.document.FrameBytes());
    }
    // Runs the given timers every few milliseconds until the device has played `frames` or the
    // play has stopped itself (bounded), then closes the device so that the disk file is complete.
    void PlayUntil(uint32_t frames, std::initializer_list<TimerId> timers) {
        Session& s = window->session();
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (PlayedFrames(s.ring) < frames && s.transport.state != Stopped &&
               std::chrono::steady_clock::now() < deadline) {
            for (TimerId id : timers)
                if (window->TimerRunning(id)) window->Timer(id);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        OutputRing& ring = s.ring;
        CloseOutput(ring);
    }

    // The disk file is silence, then exactly `expected`, then silence to the last buffer's end.
    testing::AssertionResult HeardExactly(const std::vector<uint8_t>& expected,
                                          uint8_t silence = 0) {
        std::vector<uint8_t> out = ReadFileBytes(output);
        size_t firstSound = 0;
        while (firstSound < out.size() && out[firstSound] == silence) ++firstSound;
        size_t leadingZeros = 0;
        while (leadingZeros < expected.size() && expected[leadingZeros] == silence) ++leadingZeros;
        if (firstSound < leadingZeros || firstSound - leadingZeros + expected.size() > out.size())
            return testing::AssertionFailure() << "only " << out.size() << " bytes written";
        size_t start = firstSound - leadingZeros;
        if (!std::equal(expected.begin(), expected.end(), out.begin() + long(start)))
            return testing::AssertionFailure() << "the sound differs from the expected bytes";
        for (size_t i = start + expected.size(); i < out.size(); ++i)
            if (out[i] != silence)
                return testing::AssertionFailure() << "sound after the end, at " << i;
        return testing::AssertionSuccess();
    }

    ScriptedDialogs dialogs;
    TempDir dir;
    std::string output = dir.File("device.raw");
    RiffBuilder file;
    std::unique_ptr<MainWindow> window;
};

TEST_F(TransportDiskTest, FilePlayWritesTheSamplesFromTheSecondToTheDataEnd) {
    window->slider->setValue(2);
    window->fplayButton->click();
    uint32_t frames = kRate * 7 / 2 - 2 * kRate;
    PlayUntil(frames, {TimerId::FileRefill, TimerId::FileDisplay});
    EXPECT_TRUE(HeardExactly(
        std::vector<uint8_t>(file.DataBytes().begin() + 2 * kRate * kFrameBytes, file.DataBytes().end())));
}

TEST_F(TransportDiskTest, EditPlayWritesTheRegionFromTheDividePoint) {
    Session& s = window->session();
    const std::vector<uint8_t>& samples = file.DataBytes();
    uint32_t blockBytes = kRate * kFrameBytes;
    ASSERT_EQ(InitChain(s.chain, blockBytes, 3), 1);
    Block* block = s.chain.head.next;
    for (int i = 0; i < 3; ++i, block = block->next) {
        block->length = blockBytes;
        std::copy(samples.begin() + long(i) * blockBytes, samples.begin() + long(i + 1) * blockBytes,
                  block->data);
    }
    s.region.regionStart = 0;
    s.region.regionLength = 3 * kRate;
    s.view.dividePoint = kRate + 4;
    window->eplayButton->click();
    PlayUntil(2 * kRate - 4, {TimerId::EditRefill, TimerId::EditDisplay});
    EXPECT_TRUE(HeardExactly(std::vector<uint8_t>(samples.begin() + (kRate + 4) * kFrameBytes,
                                                  samples.begin() + 3 * blockBytes)));
}

// Every format a recorder writes reaches the device converted, byte for byte: from the slider's
// second for file play, from the divide point for edit play.
class DiskFormatsTest : public TransportDiskTest, public testing::WithParamInterface<FormatFile> {
protected:
    uint8_t Silence() const { return GetParam().containerBytes == 1 ? 0x80 : 0x00; }
};

TEST_P(DiskFormatsTest, FilePlayWritesTheConvertedSamplesFromTheSecond) {
    const FormatFile& f = GetParam();
    Open(f.file);
    const uint32_t rate = window->session().document.rate;
    window->slider->setValue(1);
    window->fplayButton->click();
    PlayUntil(f.frames - rate, {TimerId::FileRefill, TimerId::FileDisplay});
    EXPECT_TRUE(HeardExactly(DeviceBytes(f, rate, f.frames - rate), Silence()));
}

TEST_P(DiskFormatsTest, EditPlayWritesTheConvertedRegionFromTheDividePoint) {
    const FormatFile& f = GetParam();
    Open(f.file);
    const uint32_t rate = window->session().document.rate;
    LoadRegion(f.file.DataBytes());
    window->session().view.dividePoint = rate / 2 + 3;
    window->eplayButton->click();
    PlayUntil(f.frames - rate / 2 - 3, {TimerId::EditRefill, TimerId::EditDisplay});
    EXPECT_TRUE(HeardExactly(DeviceBytes(f, rate / 2 + 3, f.frames - rate / 2 - 3), Silence()));
}

INSTANTIATE_TEST_SUITE_P(Formats, DiskFormatsTest, testing::ValuesIn(FormatFiles()),
                         [](const auto& info) { return info.param.name; });

}  // namespace
