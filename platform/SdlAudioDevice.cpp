// The program's audio device over SDL2's queue API: no callback, polled by the ring.
#include <SDL.h>

#include <algorithm>
#include <deque>
#include <vector>

#include "platform/AudioDevice.h"

namespace {

// SDL's audio thread sleeps one device buffer at a time, and closing the device waits for it:
// a buffer of at most 20 ms keeps open, close and reopen short, and the played position smooth.
constexpr uint32_t kMaxBufferMs = 20;
constexpr uint32_t kMaxBufferFrames = 2048;
// Below this rate even one frame outlasts a buffer; each frame is sent several times to a
// device running at a multiple of the rate, which sounds the same.
constexpr uint32_t kMinDeviceRate = 1000;
constexpr uint16_t kMaxSdlChannels = 8;

struct DeviceTiming {
    uint32_t repeat;        // device frames per file frame
    uint32_t rate;          // the device's rate: the file's × repeat
    uint16_t bufferFrames;  // frames of one device buffer: a power of two, at most 20 ms
};

DeviceTiming TimingFor(uint32_t rate) {
    DeviceTiming timing{};
    timing.repeat = rate < kMinDeviceRate ? (kMinDeviceRate + rate - 1) / rate : 1;
    timing.rate = rate * timing.repeat;
    const uint64_t most =
        std::min<uint64_t>(kMaxBufferFrames, uint64_t{timing.rate} * kMaxBufferMs / 1000);
    uint64_t frames = 1;
    while (frames * 2 <= most) frames *= 2;
    timing.bufferFrames = static_cast<uint16_t>(frames);
    return timing;
}

SDL_AudioFormat SdlFormatOf(PcmSample sample) {
    switch (sample) {
        case PcmSample::U8: return AUDIO_U8;
        case PcmSample::S16: return AUDIO_S16LSB;
        case PcmSample::S32: return AUDIO_S32LSB;
        default: return AUDIO_F32LSB;
    }
}

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id, uint16_t blockAlign, const DeviceTiming& timing)
        : id_(id), blockAlign_(blockAlign), repeat_(timing.repeat),
          bufferBytes_(uint64_t{timing.bufferFrames} * blockAlign) {}
    ~SdlAudioDevice() override { SDL_CloseAudioDevice(id_); }

    uint64_t Queue(const uint8_t* data, uint32_t bytes) override {
        bytes -= bytes % blockAlign_;
        if (bytes > 0 && repeat_ > 1) {
            Repeat(data, bytes);
            data = repeated_.data();
            bytes = static_cast<uint32_t>(repeated_.size());
        }
        if (bytes > 0 && SDL_QueueAudio(id_, data, bytes) == 0) queuedBytes_ += bytes;
        ++lastTicket_;
        pending_.push_back({lastTicket_, queuedBytes_});
        return lastTicket_;
    }

    int Played(uint64_t ticket) override {
        const uint64_t taken = queuedBytes_ - SDL_GetQueuedAudioSize(id_);
        while (!pending_.empty() && pending_.front().endBytes <= taken) pending_.pop_front();
        return pending_.empty() || ticket < pending_.front().ticket;
    }

    uint32_t PlayedFrames() override {
        return static_cast<uint32_t>(HeardBytes() / blockAlign_ / repeat_);
    }

    void Reset() override {
        SDL_ClearQueuedAudio(id_);
        queuedBytes_ = 0;
        pending_.clear();
    }

    void Restart() override { SDL_PauseAudioDevice(id_, 0); }

private:
    struct Pending {
        uint64_t ticket;
        uint64_t endBytes;  // queued bytes counted up to the end of this buffer
    };

    // What left SDL's queue, less the device buffer it went into while that one still plays.
    // Once the queue is empty the last buffer is counted as heard, so that a play can end.
    uint64_t HeardBytes() const {
        const uint64_t waiting = SDL_GetQueuedAudioSize(id_);
        const uint64_t taken = queuedBytes_ - std::min(waiting, queuedBytes_);
        const uint64_t held = waiting > 0 ? std::min(bufferBytes_, taken) : 0;
        return taken - held;
    }

    void Repeat(const uint8_t* data, uint32_t bytes) {
        repeated_.resize(size_t{bytes} * repeat_);
        uint8_t* out = repeated_.data();
        for (uint32_t at = 0; at < bytes; at += blockAlign_)
            for (uint32_t i = 0; i < repeat_; ++i, out += blockAlign_)
                std::copy(data + at, data + at + blockAlign_, out);
    }

    SDL_AudioDeviceID id_;
    uint16_t blockAlign_;
    uint32_t repeat_;
    uint64_t bufferBytes_;      // bytes of one device buffer
    uint64_t queuedBytes_ = 0;  // device bytes since open or the last reset
    uint64_t lastTicket_ = 0;
    std::deque<Pending> pending_;
    std::vector<uint8_t> repeated_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat& format) {
    if (format.rate == 0 || format.rate > INT32_MAX || format.channels == 0 ||
        format.channels > kMaxSdlChannels ||
        format.blockAlign != PcmSampleBytes(format.sample) * format.channels)
        return nullptr;
    // SDL's audio starts its event queue too, which by default turns SIGINT and SIGTERM into
    // quit events; nothing here reads those, so the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

    const DeviceTiming timing = TimingFor(format.rate);
    SDL_AudioSpec want{};
    want.freq = static_cast<int>(timing.rate);
    want.format = SdlFormatOf(format.sample);
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = timing.bufferFrames;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts if the hardware differs, the bytes we queue keep our format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return nullptr;
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(id, format.blockAlign, timing);
}
