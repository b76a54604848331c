// The program's audio device over SDL2's queue API: no callback, polled by the ring.
#include <SDL.h>

#include <deque>

#include "platform/AudioDevice.h"

namespace {

// Frames per device buffer: small enough that the played position moves smoothly.
constexpr Uint16 kDeviceBufferFrames = 2048;

class SdlAudioDevice : public AudioDevice {
public:
    SdlAudioDevice(SDL_AudioDeviceID id, uint16_t blockAlign) : id_(id), blockAlign_(blockAlign) {}
    ~SdlAudioDevice() override { SDL_CloseAudioDevice(id_); }

    uint64_t Queue(const uint8_t* data, uint32_t bytes) override {
        if (bytes > 0 && SDL_QueueAudio(id_, data, bytes) == 0) queuedBytes_ += bytes;
        ++lastTicket_;
        pending_.push_back({lastTicket_, queuedBytes_});
        return lastTicket_;
    }

    int Played(uint64_t ticket) override {
        const uint64_t played = PlayedBytes();
        while (!pending_.empty() && pending_.front().endBytes <= played) pending_.pop_front();
        return pending_.empty() || ticket < pending_.front().ticket;
    }

    uint32_t PlayedFrames() override { return static_cast<uint32_t>(PlayedBytes() / blockAlign_); }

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

    // SDL reports what is still waiting in its queue; everything else has gone to the device.
    uint64_t PlayedBytes() const { return queuedBytes_ - SDL_GetQueuedAudioSize(id_); }

    SDL_AudioDeviceID id_;
    uint16_t blockAlign_;
    uint64_t queuedBytes_ = 0;  // since open or the last reset
    uint64_t lastTicket_ = 0;
    std::deque<Pending> pending_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSdlAudioDevice(const PcmFormat& format) {
    SDL_AudioFormat sdlFormat;
    if (format.bits == 8)
        sdlFormat = AUDIO_U8;
    else if (format.bits == 16)
        sdlFormat = AUDIO_S16LSB;
    else
        return nullptr;  // SDL has no 24-bit format, and the program plays only 8 and 16 bits
    if (format.rate == 0 || format.rate > INT32_MAX || format.channels == 0 ||
        format.channels > 2 || format.blockAlign != format.bits / 8 * format.channels)
        return nullptr;
    // SDL's audio starts its event queue too, which by default turns SIGINT and SIGTERM into
    // quit events; nothing here reads those, so the program would no longer end on them.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return nullptr;

    SDL_AudioSpec want{};
    want.freq = static_cast<int>(format.rate);
    want.format = sdlFormat;
    want.channels = static_cast<Uint8>(format.channels);
    want.samples = kDeviceBufferFrames;
    SDL_AudioSpec have{};
    // No allowed changes: SDL converts if the hardware differs, the bytes we queue keep our format.
    SDL_AudioDeviceID id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (id == 0) return nullptr;
    SDL_PauseAudioDevice(id, 0);
    return std::make_unique<SdlAudioDevice>(id, format.blockAlign);
}
