// Writes the demo file that `make run` opens: about 40 s of 44,100 Hz 16-bit stereo, a tune
// whose loudness, pitch and stereo place keep changing so that the waveform view has something
// to show, with a LIST chunk before the data as real files often have.
//   marrowcleft_demo_wave OUTPUT.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBits = 16;
constexpr double kBeatSeconds = 0.25;
constexpr int kBeats = 160;  // 40 seconds
constexpr double kPi = 3.14159265358979323846;

double NoteFrequency(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

// One beat's note: an arpeggio over four chords, a rest every eighth beat.
int MelodyNote(int beat, bool* rest) {
    static const int chords[4][4] = {{-9, -5, -2, 3}, {-4, 0, 3, 8}, {-7, -3, 0, 5}, {-2, 2, 5, 10}};
    *rest = beat % 8 == 7;
    return chords[(beat / 8) % 4][beat % 4] + ((beat / 32) % 2) * 12;
}

std::vector<int16_t> Render() {
    const uint32_t beatFrames = static_cast<uint32_t>(kBeatSeconds * kRate);
    const uint32_t frames = beatFrames * kBeats;
    std::vector<int16_t> samples(static_cast<size_t>(frames) * kChannels);
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const int beat = static_cast<int>(frame / beatFrames);
        const double t = static_cast<double>(frame) / kRate;
        const double inBeat = static_cast<double>(frame % beatFrames) / kRate;
        bool rest = false;
        const double f = NoteFrequency(MelodyNote(beat, &rest));
        const double envelope = rest ? 0.0 : std::exp(-inBeat * 9.0) * (1.0 - std::exp(-inBeat * 400.0));
        const double swell = 0.55 + 0.45 * std::sin(2 * kPi * t / 13.0);  // slow loudness wave
        const double tone = std::sin(2 * kPi * f * t) + 0.3 * std::sin(4 * kPi * f * t);
        const double bass = 0.5 * std::sin(2 * kPi * NoteFrequency(MelodyNote(beat & ~7, &rest) - 24) * t);
        const double pan = 0.5 + 0.5 * std::sin(2 * kPi * t / 7.0);
        const double melody = tone * envelope * swell * 0.45;
        const double left = melody * (1.0 - pan) + bass * 0.25;
        const double right = melody * pan + bass * 0.25;
        samples[2 * frame] = static_cast<int16_t>(std::lround(left * 30000.0));
        samples[2 * frame + 1] = static_cast<int16_t>(std::lround(right * 30000.0));
    }
    return samples;
}

// The samples as little-endian bytes, after a LIST chunk that names the file.
RiffBuilder DemoFile(const std::vector<int16_t>& samples) {
    const std::string title("Marrowcleft demo", sizeof "Marrowcleft demo");  // with its NUL
    std::string info = "INFOINAM" + std::string{char(title.size()), 0, 0, 0} + title;
    if (info.size() % 2)
        info.push_back('\0');
    const std::vector<uint8_t> list(info.begin(), info.end());
    std::vector<uint8_t> bytes;
    bytes.reserve(samples.size() * 2);
    for (int16_t sample : samples) {
        bytes.push_back(static_cast<uint8_t>(sample & 0xFF));
        bytes.push_back(static_cast<uint8_t>(static_cast<uint16_t>(sample) >> 8));
    }
    RiffBuilder file;
    file.Format(1, kChannels, kRate, kBits).Chunk("LIST", list).Data(bytes);
    return file;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    if (!DemoFile(Render()).WriteTo(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
