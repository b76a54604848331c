// Writes a recording with three markers, as a field recorder leaves one: 48 kHz 24-bit stereo,
// 40 s of a tone that swells and pauses, a bext chunk with its timecode, a cue chunk with three
// points and their labels (one a region), for the run of the window as a user runs it.
//   marked_recording OUTPUT.wav
#include <cmath>
#include <cstdio>
#include <vector>

#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

constexpr uint32_t kRate = 48000, kSeconds = 40;
constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> ToneWithPauses() {
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(kRate) * kSeconds * 6);
    for (uint32_t frame = 0; frame < kRate * kSeconds; ++frame) {
        const double t = double(frame) / kRate;
        // A second of quiet every ten, so that the markers sit in pauses a user can see.
        const double level =
            std::fmod(t, 10.0) >= 9.0 ? 0.0 : 0.4 + 0.3 * std::sin(2 * kPi * t / 7);
        for (int channel = 0; channel < 2; ++channel) {
            const double tone = std::sin(2 * kPi * (220.0 + 110 * channel) * t);
            const int32_t value = int32_t(std::lround(level * tone * 8388607));
            for (int shift = 0; shift < 24; shift += 8) bytes.push_back(uint8_t(value >> shift));
        }
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.wav\n", argv[0]);
        return 2;
    }
    RiffBuilder file;
    file.Format(1, 2, kRate, 24)
        .Chunk("bext", BextBody(uint64_t(kRate) * 3600 * 10))
        .Data(ToneWithPauses())
        .Chunk("cue ", CueBody({PointAt(1, 9 * kRate + 24000), PointAt(2, 19 * kRate + 24000),
                                PointAt(3, 29 * kRate + 24000)}))
        .Chunk("LIST", AdtlBody({Labl(1, "Verse"), Labl(2, "Chorus"), Ltxt(3, 2 * kRate, "outro"),
                                 Labl(3, "Outro")}));
    if (!file.WriteTo(argv[1])) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
