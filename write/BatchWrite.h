#pragma once
// The one writer engine, behind the window's divide and join (divide/SplitWriter.h,
// join/JoinWriter.h) and the command line alike. Writes the parts of a split
// (write/BatchSplit.cpp), or the join of several files (write/BatchJoin.cpp), all or nothing:
// under a journal written first, every output is written under a temporary name in its folder,
// synced, verified, and only then, once the journal commits, are all put under their names. A
// failure before the commit leaves no output of the call under its final name and every input
// as it was; one after it says so in the outcome (Aftermath), and the next recovery of the first
// output's folder (or of the source, in place) puts the rest under their names. Output folders
// are recovered before anything is written, and no output may take a reserved name
// (write/ReservedNames.h). Every output is planned by one pipeline (write/Planner.h) and
// follows the container rules (RIFF when it fits in 32 bits, else RF64, BW64 from a BW64
// source) and the pad-byte rule. Runs on the calling thread, which a few threads help to read
// outputs back; shows nothing.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "meta/FixupReport.h"
#include "platform/File.h"      // FileStamp
#include "platform/Progress.h"
#include "wave/WaveInfo.h"      // Container
#include "write/WriteResult.h"  // WriteOutcome

struct PartSpec {
    uint64_t firstFrame = 0, endFrame = 0;  // frames of the source, end exclusive
    std::string path;                       // the part's final name
};
struct BatchOptions {
    bool inPlace = false;          // split: parts[0] (from frame 0) stays in the source, cut after every other part is durable, and takes parts[0].path as its name when that names another file; join: inputs[0] is extended in place and takes the output's name when that names another file
    bool removeSource = false;     // split (not in place): the source is removed once every part has its name
    bool verify = true;            // hash each output's sample bytes (XXH3-64) as read from the sources; after syncing, reread the output through the reader and compare
    bool align = false;            // split: a JUNK chunk before each part's data chunk puts its samples at the same offset within a block of the output's filesystem as in the source, so that they can be cloned
    bool replaceExisting = false;  // an existing file under an output's name may be replaced (never an input, whatever its spelling)
    bool fixMetadata = false;      // rewrite the chunks that describe the samples for each output (bext TimeReference, fact, MD5, cue points and their labels, smpl loops; meta/MetaFixups.h), each fix-up in WrittenPart::patches; false: byte copies
    ProgressTarget* progress = nullptr;  // Post(output path, 0…256) per output
    const std::atomic<bool>* cancel = nullptr;  // split: set by another thread, the write ends Cancelled before the next part (or before the parts take their names), as any failure ends; null: never
    const FileStamp* expectedSource = nullptr;  // refused (SourceChanged) when the source, a join's first input, is no longer the file of this stamp; null: any
};
struct WrittenPart {
    std::string path;
    uint64_t firstFrame = 0, endFrame = 0;  // for a join: 0 and the joined frames
    Container container = Container::Riff;
    bool verified = false;
    FixupReport patches;                    // with fixMetadata: what each fix-up did or found
    bool aligned = false;  // with BatchOptions::align: the samples sit at the source's offset within a block
};
struct BatchOutcome {
    WriteOutcome outcome;            // Written, or the cause and the path it concerns
    std::vector<WrittenPart> parts;  // what was written, in request order (empty on failure)
};
// Refuses (before anything is written): parts out of order or past the end, a name the output check refuses (write/OutputNames.h: two parts with one name, an output that is an input by identity, an existing output unless replaceExisting, …), a damaged source (WriteResult::SourceDamaged), formats that differ in a join (FormatsDiffer, path = the first input that differs). A split into no parts writes nothing (and with removeSource removes the source).
BatchOutcome SplitIntoParts(const char* sourcePath, const std::vector<PartSpec>& parts, const BatchOptions& options);
// What SplitIntoParts would write, and writes nothing: the same refusals, then a record per part
// in request order with the fix-ups' report (less the new MD5 checksum, which needs the samples
// read) and, with options.align, whether its samples would be aligned; none is verified.
BatchOutcome PreviewSplit(const char* sourcePath, const std::vector<PartSpec>& parts, const BatchOptions& options);
BatchOutcome JoinFiles(const char* outputPath, const std::vector<std::string>& inputs, const BatchOptions& options);
