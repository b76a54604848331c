// The SDL device through the output ring, with SDL's disk driver standing in for a sound card:
// every byte the device is given ends up in a file we can compare.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "playback/OutputRing.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/SampleFormats.h"

namespace {

using Clock = std::chrono::steady_clock;

// Whole buffers of the device at 44.1 kHz (SDL asks the driver to write 512 frames at a time,
// the largest power of two under 20 ms).
constexpr uint32_t kDiskBufferFrames = 1024;

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    // The driver is chosen when SDL's audio starts, so name it before any test opens a device.
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIODELAY", "10", 1);  // ms per device buffer
    }
    void SetUp() override { setenv("SDL_DISKAUDIOFILE", output.c_str(), 1); }
    void TearDown() override { CloseOutput(ring); }

    // Waits for the slot at nextSlot to come back from the device; null after 5 s.
    WaveHeader* WaitForFreeSlot() {
        const auto deadline = Clock::now() + std::chrono::seconds(5);
        WaveHeader* header = nullptr;
        while (!(header = NextFreeBuffer(ring)) && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return header;
    }

    TempDir dir;
    std::string output = dir.File("device.raw");
    OutputRing ring;
};

TEST_F(SdlAudioDeviceTest, SubmittedBytesReachTheDeviceExactlyAndInOrder) {
    struct Case {
        const char* what;
        SampleFormat source;
        uint8_t silence;
    };
    const Case cases[] = {
        {"8-bit mono", PlainFormat(1, 1, 44100, 8), 0x80},
        {"16-bit mono", PlainFormat(1, 1, 44100, 16), 0},
        {"16-bit stereo", PlainFormat(1, 2, 44100, 16), 0},
        {"32-bit stereo", PlainFormat(1, 2, 44100, 32), 0},
        {"float stereo", PlainFormat(3, 2, 44100, 32), 0},
        {"24-bit 6 ch as S32", ExtensibleFormat(1, 6, 44100, 24, 24), 0},
        {"16-bit 8 ch", ExtensibleFormat(1, 8, 44100, 16, 16), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(OpenOutput(ring, c.source));
        const uint32_t blockAlign = ring.format.blockAlign;
        EXPECT_EQ(ring.format.channels, c.source.channels);

        // The device runs from the moment it opens and fills a buffer it finds short with
        // silence; pieces of whole device buffers keep that from splitting what we send.
        const uint32_t unitBytes = kDiskBufferFrames * blockAlign;
        std::vector<uint8_t> sent;
        // Ten submits wrap the ring, so slot 0 must come back from the device; one is empty.
        // The last one is a marker: once the device has taken it, all before it is written.
        for (uint32_t i = 0; i < 11; ++i) {
            WaveHeader* header = WaitForFreeSlot();
            ASSERT_NE(header, nullptr) << "submit " << i;
            const uint32_t bytes = i == 4 ? 0 : (i % 4 + 1) * unitBytes;
            std::vector<uint8_t> piece = SeededBytes(i + 1, bytes);
            std::copy(piece.begin(), piece.end(), header->lpData);
            header->dwBufferLength = bytes;
            SubmitBuffer(ring);
            if (i < 10) sent.insert(sent.end(), piece.begin(), piece.end());
        }
        EXPECT_EQ(ring.nextSlot, 3);

        const uint32_t frames = uint32_t(sent.size()) / blockAlign + 3 * kDiskBufferFrames;
        const auto deadline = Clock::now() + std::chrono::seconds(20);
        while (PlayedFrames(ring) < frames && Clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(PlayedFrames(ring), frames);
        EXPECT_EQ(CloseOutput(ring), 0);

        // Silence may come before the first submit; after it nothing but what was sent.
        const std::vector<uint8_t> written = ReadFileBytes(output);
        const auto start = std::search(written.begin(), written.end(), sent.begin(), sent.end());
        ASSERT_TRUE(start != written.end()) << "the submitted bytes are not in the device file";
        EXPECT_TRUE(std::all_of(written.begin(), start, [&](uint8_t b) { return b == c.silence; }))
            << "something other than silence came before the first submit";
    }
}

TEST_F(SdlAudioDeviceTest, ResetDropsTheQueueAndCountsFromZero) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 2, 8000, 16)));
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(NextFreeBuffer(ring), nullptr);
        SubmitBuffer(ring);
    }
    ResetOutput(ring);
    EXPECT_EQ(PlayedFrames(ring), 0u);
    EXPECT_EQ(NextFreeBuffer(ring), &ring.headers[3]);
}

// SDL has no 24-bit type and plays at most 8 channels: the device refuses what it would
// play wrongly, whatever a caller asks for.
TEST_F(SdlAudioDeviceTest, FormatsSdlCannotPlayAreRefused) {
    const PcmFormat cases[] = {
        {44100, PcmSample::S16, 2, 6, 264600},   // a 24-bit frame size
        {44100, PcmSample::S32, 9, 36, 1587600},
        {44100, PcmSample::S16, 0, 0, 0},
        {0, PcmSample::S16, 2, 4, 0},
    };
    for (const PcmFormat& format : cases) {
        SCOPED_TRACE(testing::Message() << format.channels << " ch, " << format.blockAlign);
        EXPECT_EQ(OpenSdlAudioDevice(format), nullptr);
    }
}

// A header's rate of 1 Hz once made SDL's audio thread sleep a device buffer of 2048 frames
// (34 minutes) before a close could end. Every rate opens, closes and reopens at once; below
// 1000 Hz each frame goes out several times to a device at a multiple of the rate.
TEST_F(SdlAudioDeviceTest, LowRatesOpenCloseAndReopenAtOnce) {
    unsetenv("SDL_DISKAUDIODELAY");  // the driver's own pace: one buffer's duration
    for (const char* driver : {"disk", "dummy"}) {
        SCOPED_TRACE(driver);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", driver, 1);
        for (uint32_t rate : {1u, 7u, 999u, 1000u, 768000u}) {
            SCOPED_TRACE(rate);
            const auto start = Clock::now();
            ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 2, rate, 16)));
            ASSERT_NE(NextFreeBuffer(ring), nullptr);
            SubmitBuffer(ring);
            CloseOutput(ring);
            ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 2, rate, 16)));
            CloseOutput(ring);
            // Far above the few milliseconds it takes, far below any hang.
            EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
        }
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
}

TEST_F(SdlAudioDeviceTest, LowRateFramesAreRepeatedAndCountedOnce) {
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 1, 4, 16)));  // 250 device frames a frame
    WaveHeader* slot = NextFreeBuffer(ring);
    ASSERT_NE(slot, nullptr);
    const std::vector<uint8_t> frame = {0x34, 0x12};
    FillSlot(ring, *slot, frame.data(), 1);
    SubmitBuffer(ring);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (PlayedFrames(ring) < 1 && Clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(PlayedFrames(ring), 1u);
    CloseOutput(ring);
    const std::vector<uint8_t> written = ReadFileBytes(output);
    std::vector<uint8_t> repeated;
    for (int i = 0; i < 250; ++i) repeated.insert(repeated.end(), frame.begin(), frame.end());
    EXPECT_NE(std::search(written.begin(), written.end(), repeated.begin(), repeated.end()),
              written.end());
}

// SDL's queue gives a device buffer to the driver before it is heard: the frames played leave
// it out while more waits in the queue, so the play mark does not run a buffer ahead.
TEST_F(SdlAudioDeviceTest, PlayedFramesLeaveOutTheBufferTheDeviceHolds) {
    setenv("SDL_DISKAUDIODELAY", "400", 1);  // the driver holds each buffer 400 ms
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 2, 44100, 16)));
    // The driver takes a silent buffer at once and holds it; ours wait in the queue.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    for (int i = 0; i < 4; ++i) {
        WaveHeader* slot = NextFreeBuffer(ring);
        ASSERT_NE(slot, nullptr);
        const std::vector<uint8_t> frames(size_t{kDiskBufferFrames} * 4, uint8_t(i + 1));
        FillSlot(ring, *slot, frames.data(), kDiskBufferFrames);
        SubmitBuffer(ring);
    }
    // The driver takes our first buffer about 400 ms after the open and holds it until about
    // 800 ms.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_EQ(PlayedFrames(ring), 0u) << "the first buffer has only just gone to the driver";
    setenv("SDL_DISKAUDIODELAY", "10", 1);
}

// Nothing reads SDL's events, so a SIGTERM or Ctrl+C that SDL turned into a quit event would be
// lost and the program would not end: opening the device must leave both signals alone.
TEST_F(SdlAudioDeviceTest, OpeningLeavesTheTerminateSignalsAlone) {
    SDL_Quit();  // start SDL afresh, as the program does at its first open
    struct sigaction before[2] {}, after[2] {};
    const int signals[2] = {SIGINT, SIGTERM};
    for (int i = 0; i < 2; ++i) sigaction(signals[i], nullptr, &before[i]);
    ASSERT_TRUE(OpenOutput(ring, PlainFormat(1, 2, 44100, 16)));
    for (int i = 0; i < 2; ++i) {
        sigaction(signals[i], nullptr, &after[i]);
        EXPECT_EQ(after[i].sa_handler, before[i].sa_handler) << "signal " << signals[i];
    }
}

// A machine without sound: SDL either finds no driver that starts or a driver without a device.
// Either way the ring stays closed at once, so the players run silently.
TEST_F(SdlAudioDeviceTest, WithoutSoundTheRingStaysClosedAndQuiet) {
    struct Case {
        const char* what;
        const char* driver;
        std::string file;
    };
    const Case cases[] = {
        {"no driver starts", "no-such-driver", output},
        {"the driver has no device", "disk", dir.File("missing/device.raw")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        setenv("SDL_AUDIODRIVER", c.driver, 1);
        setenv("SDL_DISKAUDIOFILE", c.file.c_str(), 1);
        EXPECT_FALSE(OpenOutput(ring, PlainFormat(1, 2, 44100, 16)));
        EXPECT_EQ(ring.device, nullptr);
        RestartOutput(ring);
        EXPECT_EQ(NextFreeBuffer(ring), nullptr);
        SubmitBuffer(ring);
        ResetOutput(ring);
        EXPECT_EQ(PlayedFrames(ring), 0u);
        EXPECT_EQ(ring.nextSlot, 0);
        EXPECT_EQ(CloseOutput(ring), 0);
    }
    // Sound that comes back is found at the next open.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    EXPECT_TRUE(OpenOutput(ring, PlainFormat(1, 2, 44100, 16)));
}

// The identifiers of the source that name a way to read or set the environment.
std::vector<std::string> EnvironmentAccess(const std::string& source) {
    static const std::set<std::string> names = {
        "getenv",  "secure_getenv", "setenv",    "putenv",    "unsetenv",
        "clearenv", "environ",      "qgetenv",   "qputenv",   "qunsetenv",
        "QProcessEnvironment"};
    std::vector<std::string> found;
    std::string word;
    for (char ch : source + ' ') {
        if (std::isalnum(static_cast<unsigned char>(ch)) || ch == '_') {
            word += ch;
            continue;
        }
        if (names.count(word) || word.rfind("qEnvironmentVariable", 0) == 0) found.push_back(word);
        word.clear();
    }
    return found;
}

// The program keeps no configuration: nothing in it reads or sets an environment variable
// (tests may, for their own process).
TEST(ProgramEnvironment, NoSourceReadsOrSetsEnvironmentVariables) {
    const std::filesystem::path root = MARROWCLEFT_SOURCE_DIR;
    int scanned = 0;
    for (const char* folder :
         {"wave", "region", "view", "playback", "divide", "join", "shell", "platform", "resources"}) {
        if (!std::filesystem::exists(root / folder)) continue;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            const auto ext = entry.path().extension();
            if (ext != ".cpp" && ext != ".h") continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            EXPECT_EQ(EnvironmentAccess(text.str()), std::vector<std::string>{}) << entry.path();
            ++scanned;
        }
    }
    EXPECT_GT(scanned, 0);
    EXPECT_EQ(EnvironmentAccess("x = getenv(\"HOME\"); qEnvironmentVariableIsSet(n); mygetenv();"),
              (std::vector<std::string>{"getenv", "qEnvironmentVariableIsSet"}));
}

}  // namespace
