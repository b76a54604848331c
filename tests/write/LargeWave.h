#pragma once
// Wave files of gigabytes that cost almost nothing: the samples are a hole but for a few runs
// of marked bytes, whose values tell which input and which sample byte they came from. The
// expected outputs are built here from the container rules, independently of the writers.
#include <cstdint>
#include <string>
#include <vector>

enum class Lead { None, Junk, Ds64 };  // the first chunk after "WAVE"

struct MarkedRun {
    uint64_t at;      // sample byte of the file's own data chunk
    uint32_t seed;    // which input the bytes came from
    uint64_t origin;  // sample byte of that input
    uint32_t bytes;
};

struct LargeWave {
    const char* magic = "RIFF";     // RIFF, RF64 or BW64
    Lead lead = Lead::None;         // RF64/BW64 always have a ds64 here
    std::vector<uint8_t> leadTail;  // lead body bytes after the first 28 (kept by the rules)
    uint64_t dataBytes = 0;
    std::vector<MarkedRun> runs;
    bool trailing = true;  // an odd-sized chunk after the samples, with its pad byte

    uint64_t DataOffset() const;
    uint64_t Size() const;
    // The header bytes (up to the first sample byte) and the bytes after the samples.
    std::vector<uint8_t> Header() const;
    std::vector<uint8_t> Tail() const;
};

constexpr uint64_t kGiB = uint64_t{1} << 30;
constexpr uint32_t kFrameBytes = 4;  // 16-bit stereo, 48 kHz

// A source of input `seed`: marked runs at the start, the middle and the end of its samples.
LargeWave LargeSource(const char* magic, Lead lead, uint64_t dataBytes, uint32_t seed,
                      bool trailing = true);
// The runs of `source`'s samples [from, from + bytes), placed at `at` of another data chunk.
std::vector<MarkedRun> RunsOf(const LargeWave& source, uint64_t from, uint64_t bytes, uint64_t at);

// Writes the file sparsely. True on success.
bool WriteLargeWave(const std::string& path, const LargeWave& wave);
// An empty string when the file holds exactly `wave`'s size, header, runs and tail; else what
// differs.
std::string DiffersFrom(const std::string& path, const LargeWave& wave);

// The frames ffprobe and (when `sox`) soxi read in the file, as "ffprobe soxi" ("" for a tool
// that failed or was not asked).
std::string FramesByTools(const std::string& path, bool sox);
