#pragma once
// Outputs made of channels of interleaved wave files, without converting a sample: channels
// taken from one recording into files of their own (ExtractChannels), or the channels of several
// files of one sample format, rate and length put together into one file (InterleaveFiles).
// Each output holds exactly the container bytes of its channels' samples in frame order, with
// the header write/ChannelPlans.h describes. All or nothing as the batch writers are
// (write/BatchWrite.h): every output written under a temporary name in its folder, synced,
// verified, and only then all put under their names; on any failure no output of the call
// exists under its name and every input is as it was. Container rules as for any output: RIFF
// when it fits in 32 bits, else RF64 (BW64 from a BW64 first input). Each input is read once,
// whatever the number of outputs. Runs on the calling thread; shows nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "write/BatchWrite.h"
#include "write/ChannelStaging.h"

// One output of ExtractChannels: the source's channels `channels` (0-based, in this order).
struct ChannelTake {
    std::vector<uint16_t> channels;
    std::string path;
};

// Refuses before anything is written: no output, an output of no channel, of more than 64 or
// of one the source does not have, a format whose samples cannot be taken apart (anything DescribeSampleFormat
// refuses), two outputs with one path (BadRequest, with the path); an output that is the source,
// an existing output unless replaceExisting, a damaged source. The parts of the outcome are the
// outputs in request order, each of all the source's frames.
BatchOutcome ExtractChannels(const char* sourcePath, const std::vector<ChannelTake>& takes,
                             const ChannelOptions& options);

// One input of InterleaveFiles; `name` names its channels' tracks where its iXML does not.
struct InterleaveInput {
    std::string path;
    std::string name;
};

// Refuses before anything is written: no input, a format whose samples cannot be taken apart,
// inputs whose sample format (encoding, container, valid bits) or rate differ from the first's
// (FormatsDiffer, with the first that differs), inputs of another length than the first's, more
// than 64 channels in all (BadRequest, with the input that passes them); an output that is an
// input, an existing output unless replaceExisting, a damaged input. A file may be named twice.
BatchOutcome InterleaveFiles(const char* outputPath, const std::vector<InterleaveInput>& inputs,
                             const ChannelOptions& options);
