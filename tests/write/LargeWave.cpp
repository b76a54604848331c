#include "tests/write/LargeWave.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "tests/write/WriterTestSupport.h"

namespace {

constexpr uint32_t kRunBytes = 4096;
constexpr uint32_t kLeadBytes = 28;
const uint8_t kExtraChunk[] = {'b', 'e', 'x', 't', 3, 0, 0, 0, 7, 8, 9, 0};  // odd, padded
const uint8_t kTrailingChunk[] = {'n', 'o', 't', 'e', 5, 0, 0, 0, 'h', 'e', 'l', 'l', 'o', 0};

uint8_t MarkByte(uint32_t seed, uint64_t origin) {
    const uint64_t mixed = (origin + 1) * 0x9E3779B97F4A7C15ull ^ (uint64_t{seed} << 40);
    return uint8_t((mixed >> 29) | 1);  // never 0, so that a hole cannot pass for it
}

std::vector<uint8_t> RunBytes(const MarkedRun& run) {
    std::vector<uint8_t> bytes(run.bytes);
    for (uint32_t i = 0; i < run.bytes; ++i) bytes[i] = MarkByte(run.seed, run.origin + i);
    return bytes;
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void Put64(std::vector<uint8_t>& out, uint64_t v) {
    Put32(out, uint32_t(v));
    Put32(out, uint32_t(v >> 32));
}
void PutId(std::vector<uint8_t>& out, const char* id) { out.insert(out.end(), id, id + 4); }

bool PreadAll(int fd, uint64_t at, std::vector<uint8_t>& bytes) {
    return pread(fd, bytes.data(), bytes.size(), off_t(at)) == ssize_t(bytes.size());
}

}  // namespace

uint64_t LargeWave::DataOffset() const {
    const uint64_t leadBytes = lead == Lead::None ? 0 : 8 + kLeadBytes + leadTail.size();
    return 12 + leadBytes + 24 + sizeof kExtraChunk + 8;
}

uint64_t LargeWave::Size() const {
    return DataOffset() + dataBytes + (dataBytes & 1) + (trailing ? sizeof kTrailingChunk : 0);
}

std::vector<uint8_t> LargeWave::Header() const {
    const bool riff = std::strcmp(magic, "RIFF") == 0;
    std::vector<uint8_t> out;
    PutId(out, magic);
    Put32(out, riff ? uint32_t(Size() - 8) : 0xFFFFFFFFu);
    PutId(out, "WAVE");
    if (lead != Lead::None) {
        PutId(out, lead == Lead::Ds64 ? "ds64" : "JUNK");
        Put32(out, uint32_t(kLeadBytes + leadTail.size()));
        if (lead == Lead::Ds64) {
            Put64(out, Size() - 8);
            Put64(out, dataBytes);
            Put64(out, dataBytes / kFrameBytes);
            Put32(out, 0);
        } else {
            out.insert(out.end(), kLeadBytes, 0);
        }
        out.insert(out.end(), leadTail.begin(), leadTail.end());
    }
    PutId(out, "fmt ");
    Put32(out, 16);
    for (uint32_t v : {0x00020001u, 48000u, 48000u * kFrameBytes, 0x00100000u | kFrameBytes})
        Put32(out, v);
    out.insert(out.end(), std::begin(kExtraChunk), std::end(kExtraChunk));
    PutId(out, "data");
    Put32(out, riff ? uint32_t(dataBytes) : 0xFFFFFFFFu);
    return out;
}

std::vector<uint8_t> LargeWave::Tail() const {
    std::vector<uint8_t> out(dataBytes & 1, 0);
    if (trailing) out.insert(out.end(), std::begin(kTrailingChunk), std::end(kTrailingChunk));
    return out;
}

LargeWave LargeSource(const char* magic, Lead lead, uint64_t dataBytes, uint32_t seed,
                      bool trailing) {
    LargeWave wave{magic, lead, {}, dataBytes, {}, trailing};
    if (lead == Lead::Junk) wave.leadTail = {0xA1, 0xA2, 0xA3, 0xA4};
    const uint64_t middle = dataBytes / 2 / kRunBytes * kRunBytes;
    for (uint64_t at : {uint64_t{0}, middle, dataBytes - kRunBytes})
        wave.runs.push_back(MarkedRun{at, seed, at, kRunBytes});
    return wave;
}

std::vector<MarkedRun> RunsOf(const LargeWave& source, uint64_t from, uint64_t bytes, uint64_t at) {
    std::vector<MarkedRun> runs;
    for (const MarkedRun& run : source.runs) {
        const uint64_t begin = std::max(run.at, from),
                       end = std::min(run.at + run.bytes, from + bytes);
        if (begin >= end) continue;
        runs.push_back(MarkedRun{at + begin - from, run.seed, run.origin + begin - run.at,
                                 uint32_t(end - begin)});
    }
    return runs;
}

bool WriteLargeWave(const std::string& path, const LargeWave& wave) {
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    bool ok = ftruncate(fd, off_t(wave.Size())) == 0;
    const auto put = [&](uint64_t at, const std::vector<uint8_t>& bytes) {
        ok = ok && pwrite(fd, bytes.data(), bytes.size(), off_t(at)) == ssize_t(bytes.size());
    };
    put(0, wave.Header());
    for (const MarkedRun& run : wave.runs) put(wave.DataOffset() + run.at, RunBytes(run));
    put(wave.DataOffset() + wave.dataBytes, wave.Tail());
    return close(fd) == 0 && ok;
}

std::string DiffersFrom(const std::string& path, const LargeWave& wave) {
    const int fd = open(path.c_str(), O_RDONLY);
    if (fd < 0) return "cannot open " + path;
    const off_t size = lseek(fd, 0, SEEK_END);
    std::string differs;
    if (uint64_t(size) != wave.Size())
        differs = "size " + std::to_string(size) + " instead of " + std::to_string(wave.Size());
    const auto check = [&](const char* what, uint64_t at, const std::vector<uint8_t>& expected) {
        std::vector<uint8_t> actual(expected.size());
        if (differs.empty() && (!PreadAll(fd, at, actual) || actual != expected))
            differs = std::string(what) + " at " + std::to_string(at);
    };
    check("header", 0, wave.Header());
    for (const MarkedRun& run : wave.runs)
        check("samples", wave.DataOffset() + run.at, RunBytes(run));
    check("tail", wave.DataOffset() + wave.dataBytes, wave.Tail());
    close(fd);
    return differs;
}

std::string FramesByTools(const std::string& path, bool sox) {
    bool ffprobeOk = false, soxOk = false;
    std::string ffprobe = RunCommand(
        "ffprobe -v error -select_streams a:0 -show_entries "
        "stream=duration_ts -of default=nw=1:nk=1 '" +
            path + "'",
        &ffprobeOk);
    const std::string soxi = sox ? RunCommand("soxi -s '" + path + "' 2>/dev/null", &soxOk) : "";
    const auto line = [](std::string text) {
        text.erase(std::remove(text.begin(), text.end(), '\n'), text.end());
        return text;
    };
    return (ffprobeOk ? line(ffprobe) : "") + " " + (soxOk ? line(soxi) : "");
}
