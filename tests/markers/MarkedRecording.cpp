#include "tests/markers/MarkedRecording.h"

#include <cmath>

#include "tests/support/MetaChunks.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

std::vector<uint8_t> ToneWithPauses() {
    std::vector<uint8_t> bytes;
    bytes.reserve(size_t(kMarkedRate) * kMarkedSeconds * 6);
    for (uint32_t frame = 0; frame < kMarkedRate * kMarkedSeconds; ++frame) {
        const double t = double(frame) / kMarkedRate;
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

RiffBuilder MarkedRecording() {
    RiffBuilder file;
    file.Format(1, 2, kMarkedRate, 24)
        .Chunk("bext", BextBody(uint64_t(kMarkedRate) * 3600 * 10))
        .Data(ToneWithPauses())
        .Chunk("cue ", CueBody({PointAt(1, kMarkers[0]), PointAt(2, kMarkers[1]),
                                PointAt(3, kMarkers[2])}))
        .Chunk("LIST", AdtlBody({Labl(1, "Verse"), Labl(2, "Chorus"),
                                 Ltxt(3, 2 * kMarkedRate, "outro"), Labl(3, "Outro")}));
    return file;
}
