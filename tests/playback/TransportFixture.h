#pragma once
// A main window whose output ring plays on a virtual device, a temporary folder, and helpers
// that open a file, load a region the way Pickup lays it out, and run the timers tick by tick.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QSignalBlocker>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/OpenFlow.h"
#include "region/BlockChain.h"
#include "shell/MainWindow.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/UiTestSupport.h"
#include "tests/support/VirtualAudioDevice.h"

class TransportFixture : public ::testing::Test {
protected:
    void SetUp() override {
        SetVirtualAudioHub(&hub);
        window = std::make_unique<MainWindow>(OpenVirtualAudioDevice);
    }
    void TearDown() override {
        window.reset();
        SetVirtualAudioHub(nullptr);
    }

    Session& session() { return window->session(); }
    Transport& transport() { return session().transport; }

    // Writes the file and opens it as the FILE button would. 1 when loaded.
    int Open(const RiffBuilder& file, const char* name = "play.wav") {
        std::string path = dir.File(name);
        if (!file.WriteTo(path)) return 0;
        std::snprintf(session().document.path, sizeof session().document.path, "%s", path.c_str());
        return OpenPath(*window);
    }

    // Puts the slider at `second` as the program would, without a scroll code.
    void SetSlider(int second) {
        QSignalBlocker quiet(window->slider);
        window->slider->setValue(second);
    }

    // The region as Pickup holds it: one-second blocks of the document's format, the last one
    // partial, taken from `samples` (bytes of the file's data chunk) from `startSecond` on.
    void LoadRegion(const std::vector<uint8_t>& samples, uint32_t startSecond, uint32_t seconds) {
        Document& doc = session().document;
        uint32_t blockBytes = doc.rate * doc.FrameBytes();
        size_t from = size_t(startSecond) * blockBytes;
        size_t to = std::min(samples.size(), from + size_t(seconds) * blockBytes);
        int count = int((to - from + blockBytes - 1) / blockBytes);
        ASSERT_EQ(InitChain(session().chain, blockBytes, count), 1);
        Block* block = session().chain.head.next;
        for (size_t at = from; at < to; at += blockBytes, block = block->next) {
            block->length = uint32_t(std::min<size_t>(blockBytes, to - at));
            std::copy(samples.begin() + long(at), samples.begin() + long(at + block->length),
                      block->data);
        }
        session().region.regionStart = startSecond * doc.rate;
        session().region.regionLength = uint32_t((to - from) / doc.FrameBytes());
    }

    // Bytes of the slot submitted last.
    const WaveHeader& LastSubmitted() {
        OutputRing& ring = session().ring;
        return ring.headers[(ring.nextSlot + kRingSlots - 1) % kRingSlots];
    }

    // Appends the bytes of the buffers queued since the device's log held `before` of them.
    void RecordSince(size_t before, std::vector<uint32_t>* pieces) {
        if (pieces)
            pieces->insert(pieces->end(), hub.queued.begin() + long(before), hub.queued.end());
    }

    // Clicks a play button; records the pieces it submits at once.
    void Click(QAbstractButton* button, std::vector<uint32_t>* pieces) {
        const size_t before = hub.queued.size();
        button->click();
        RecordSince(before, pieces);
    }

    // Runs the refill timer `id` once as its tick would; records the pieces it submits.
    void Refill(TimerId id, std::vector<uint32_t>* pieces) {
        const size_t before = hub.queued.size();
        window->Timer(id);
        RecordSince(before, pieces);
    }

    // Plays `frames` per tick and runs every running timer, until none runs or `maxTicks`
    // ticks have passed. Pieces that refills submit are recorded.
    void RunTicks(uint32_t frames, int maxTicks, std::vector<uint32_t>* pieces = nullptr) {
        for (int tick = 0; tick < maxTicks && AnyTimerRunning(); ++tick) {
            hub.Advance(frames);
            for (TimerId id : {TimerId::FileRefill, TimerId::EditRefill})
                if (window->TimerRunning(id)) Refill(id, pieces);
            for (TimerId id : {TimerId::FileDisplay, TimerId::EditDisplay})
                if (window->TimerRunning(id)) window->Timer(id);
        }
    }

    bool AnyTimerRunning() const {
        for (int id = 1; id <= kTimerCount; ++id)
            if (window->TimerRunning(TimerId(id))) return true;
        return false;
    }

    ScriptedDialogs dialogs;  // no real message box ever waits for a click
    VirtualAudioHub hub;      // outlives the window's devices
    TempDir dir;
    std::unique_ptr<MainWindow> window;
};

// 16-bit stereo at 44,100 Hz, staircase samples.
inline RiffBuilder Stereo16(uint32_t frames) {
    RiffBuilder file;
    file.Format(1, 2, 44100, 16).DataFrames(frames);
    return file;
}

// The tail of `bytes` from `offset` on.
inline std::vector<uint8_t> From(const std::vector<uint8_t>& bytes, size_t offset) {
    return {bytes.begin() + long(std::min(offset, bytes.size())), bytes.end()};
}
