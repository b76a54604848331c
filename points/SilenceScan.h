#pragma once
// Finding silences in a wave file's samples: one read of the data, in order, through a buffer
// of constant size. Runs on the calling thread (the window runs it on a worker, the command line
// on its own); progress goes to a ProgressTarget like a write's, and a cancel flag stops it
// between two reads.
//
//   SampleSource source;
//   if (!SampleSourceOf(path, info, &source)) ...;       // a format the program cannot read
//   const SilenceRule rule{.decibels = -50, .minFrames = 24000};
//   QuietRunScan scan = FindQuietRuns(source, 0, source.frames, rule, progress, &cancel);
//   if (scan.end == ScanEnd::Done) points = GapMiddles(scan.runs, source.frames);
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Progress.h"
#include "points/QuietRuns.h"
#include "wave/SampleFormat.h"
#include "wave/WaveInfo.h"

// Where the samples are: copied from the document or the reader before a scan starts.
struct SampleSource {
    std::string path;
    uint64_t dataOffset = 0;  // file offset of the first sample byte
    uint64_t frames = 0;      // whole frames of the data
    SampleFormat format;
};

// The source of the file at `path` whose layout is `info`; false when its format is not one the
// program reads samples of (DescribeSampleFormat).
bool SampleSourceOf(const std::string& path, const WaveInfo& info, SampleSource* source);

// What counts as a silence: frames at or below `decibels` dBFS, at least `minFrames` long.
struct SilenceRule {
    double decibels = -50;
    uint64_t minFrames = 1;
};

enum class ScanEnd { Done, Cancelled, ReadFailed };

struct QuietRunScan {
    ScanEnd end = ScanEnd::Done;
    std::vector<FrameRun> runs;  // every maximal quiet run of at least minFrames, in order
                                 // (those found so far when the scan did not end Done)
};

// The quiet runs of at least rule.minFrames within frames [firstFrame, endFrame) of `source`
// (endFrame ≤ source.frames); a run is cut where the range is. Stops early once no run that
// long can still be found. Posts (source.path, 0…256) to `progress` (may be null) as it reads
// and polls `cancel` (may be null) before each read.
QuietRunScan FindQuietRuns(const SampleSource& source, uint64_t firstFrame, uint64_t endFrame,
                           const SilenceRule& rule, ProgressTarget* progress,
                           const std::atomic<bool>* cancel);

// The points the gaps give in a file of `frames` frames: each run's first frame + ⌊its length
// ÷ 2⌋, leaving out runs that touch frame 0 or the end.
std::vector<uint64_t> GapMiddles(const std::vector<FrameRun>& gaps, uint64_t frames);
