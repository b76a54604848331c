// Writes the demo file that `make run` opens: about 40 s of 44,100 Hz 16-bit stereo, a tune
// whose loudness, pitch and stereo place keep changing so that the waveform view has something
// to show, with a LIST chunk before the data as real files often have.
//   marrowcleft_demo_wave OUTPUT.wav
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBits = 16;
constexpr double kBeatSeconds = 0.25;
constexpr int kBeats = 160;  // 40 seconds
constexpr double kPi = 3.14159265358979323846;

void Put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}
void Put32(std::vector<uint8_t>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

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

std::vector<uint8_t> WaveFile(const std::vector<int16_t>& samples) {
    const char info[] = "Marrowcleft demo";
    std::vector<uint8_t> list;
    PutId(list, "INFO");
    PutId(list, "INAM");
    Put32(list, sizeof info);
    list.insert(list.end(), info, info + sizeof info);
    if (list.size() % 2)
        list.push_back(0);

    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    const uint16_t blockAlign = kChannels * kBits / 8;
    std::vector<uint8_t> out;
    PutId(out, "RIFF");
    Put32(out, static_cast<uint32_t>(4 + 8 + 16 + 8 + list.size() + 8 + dataBytes));
    PutId(out, "WAVE");
    PutId(out, "fmt ");
    Put32(out, 16);
    Put16(out, 1);
    Put16(out, kChannels);
    Put32(out, kRate);
    Put32(out, kRate * blockAlign);
    Put16(out, blockAlign);
    Put16(out, kBits);
    PutId(out, "LIST");
    Put32(out, static_cast<uint32_t>(list.size()));
    out.insert(out.end(), list.begin(), list.end());
    PutId(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : samples)
        Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    const std::vector<uint8_t> bytes = WaveFile(Render());
    FILE* file = std::fopen(argv[1], "wb");
    if (!file) {
        std::perror(argv[1]);
        return 1;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0 || !written) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
