#pragma once
// Shared pieces of the writer tests: wave files with chunks on both sides of the samples,
// a progress recorder, file listings, and a child process for limits and locks.
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "divide/SplitWriter.h"
#include "platform/File.h"
#include "platform/Progress.h"
#include "tests/support/RiffBuilder.h"

// Where the chunks of a test file stand, around its samples.
struct WaveShape {
    uint16_t channels;
    uint16_t bits;
    // A LIST chunk before fmt, a fact chunk between fmt and data, and after the data a "cue "
    // chunk and an odd-sized custom chunk with its pad byte.
    bool chunksAround = true;
    uint8_t tag = 0;  // varies the chunk bodies, so that two files' chunks differ
};

// The file bytes of `shape` holding `samples` as its data chunk.
std::vector<uint8_t> BuildWave(const WaveShape& shape, const std::vector<uint8_t>& samples);
WaveFormat FormatOf(const WaveShape& shape);

std::vector<uint8_t> Slice(const std::vector<uint8_t>& bytes, size_t begin, size_t end);
std::vector<uint8_t> Concat(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);
// 1 when `needle` occurs in `haystack` (an empty needle always does).
bool Contains(const std::vector<uint8_t>& haystack, const std::vector<uint8_t>& needle);

// Names of the entries of a folder, sorted (hidden ones too, so temporary files show).
std::vector<std::string> ListFolder(const std::string& folder);

// Records every progress post in order, with a copy of its path.
struct RecordingProgress : ProgressTarget {
    std::vector<std::pair<std::string, uint32_t>> posts;
    void Post(const char* path, uint32_t value) override { posts.emplace_back(path, value); }
    std::vector<uint32_t> Values() const;
};

// Runs `work` in a forked child whose files may not grow past `fileSizeLimit` bytes (0: no
// limit; SIGXFSZ ignored, so a write past it fails with EFBIG). Returns work's result, or -1
// when the child did not exit normally.
int RunInChild(const std::function<int()>& work, unsigned long fileSizeLimit = 0);

// Another process holding an exclusive flock on a file until destroyed.
class ForeignLock {
public:
    explicit ForeignLock(const std::string& path);
    ~ForeignLock();
    bool Held() const { return held_; }

private:
    int pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

// Runs a shell command; returns its standard output, or sets *ok to false.
std::string RunCommand(const std::string& command, bool* ok);

// A source file for the writers: the shape, its samples, and the parts a divide must yield.
struct SourceWave {
    WaveShape shape;
    std::vector<uint8_t> samples;  // the data chunk's bytes, possibly with a ragged end
    uint32_t align = 0;

    uint32_t Frames() const { return static_cast<uint32_t>(samples.size() / align); }
    std::vector<uint8_t> Bytes() const { return BuildWave(shape, samples); }
    // This file's header bytes and trailing chunks around other samples, with a pad byte after
    // them when they are odd and the two size fields set for them.
    std::vector<uint8_t> Around(const std::vector<uint8_t>& otherSamples) const;
    // The file a divide yields for frames [from, to).
    std::vector<uint8_t> Part(uint32_t from, uint32_t to) const {
        return Around(Slice(samples, size_t{from} * align, size_t{to} * align));
    }
};

// `frames` frames of staircase samples (seeded when `seed` is not 0), plus `extraBytes` bytes
// that make no whole frame.
SourceWave MakeSource(const WaveShape& shape, uint32_t frames, uint32_t extraBytes = 0,
                      uint32_t seed = 0);

// SplitWave over the usual two records: [0, divideFrame) to firstPath, [divideFrame, endFrame)
// to secondPath. Inline, so that the writer command runs the very same call without the rest
// of this support.
inline int SplitInTwo(ProgressTarget* progress, const std::string& source, uint32_t divideFrame,
                      uint32_t endFrame, const std::string& firstPath, bool discardFirst,
                      const std::string& secondPath, bool discardSecond, int overwrite) {
    char first[kPathBufferBytes] = {}, second[kPathBufferBytes] = {};
    firstPath.copy(first, kMaxPathChars);
    secondPath.copy(second, kMaxPathChars);
    SplitOutput outputs[2] = {{0, divideFrame, first, discardFirst},
                              {divideFrame, endFrame, second, discardSecond}};
    return SplitWave(progress, source.c_str(), outputs, 2, overwrite);
}

// SplitWaveChecked over the same two records, both kept but for an empty second path, with an
// optional stamp the source must have.
WriteOutcome SplitChecked(const std::string& source, uint32_t divideFrame, uint32_t endFrame,
                          const std::string& firstPath, const std::string& secondPath,
                          bool overwrite, const FileStamp* expected = nullptr,
                          ProgressTarget* progress = nullptr);
