#include "meta/MetaFixups.h"

#include "meta/BextFixup.h"
#include "meta/FactFixup.h"
#include "meta/IxmlFixup.h"
#include "meta/MarkerFixup.h"
#include "meta/SmplFixup.h"
#include "meta/TimecodeNotes.h"

namespace {

// What every chunk of one output needs to know.
struct Output {
    FrameWindow window;     // where the carried input's frames land
    uint64_t frames;        // the output's frames
    uint64_t startShift;    // frames from the input's start to the output's
    bool rf64;
};

// The frames a second of the input, from its fmt chunk; 0 when it has none.
uint32_t RateOf(const std::vector<Chunk>& chunks) {
    for (const Chunk& chunk : chunks)
        if (HasId(chunk, "fmt ") && chunk.body.size() >= 8) return Get32(chunk.body, 4);
    return 0;
}

void FixChunk(Chunk& chunk, const Output& output, uint32_t rate, FixupReport& report) {
    if (HasId(chunk, "bext")) FixBext(chunk, output.startShift, report);
    else if (HasId(chunk, "fact")) FixFact(chunk, output.frames, output.rf64, report);
    else if (HasId(chunk, "smpl")) FixSmpl(chunk, output.window, report);
    else if (!HasId(chunk, "iXML") || !FixIxml(chunk, output.startShift, rate, report))
        NoteStaleTimecode(chunk, output.startShift, report);
}

FixedChunks Fix(const std::vector<Chunk>& input, const Output& output,
                const SecondMarkers* second) {
    FixedChunks fixed{input, {}, {}};
    const uint32_t rate = RateOf(input);
    for (Chunk& chunk : fixed.chunks) FixChunk(chunk, output, rate, fixed.report);
    FixMarkers(fixed.chunks, output.window, second, fixed.report);
    for (size_t i = 0; i < fixed.chunks.size(); ++i)
        if (HasId(fixed.chunks[i], "MD5 ")) fixed.md5Chunks.push_back(i);
    return fixed;
}

}  // namespace

FixedChunks FixSplitPart(const std::vector<Chunk>& source, const SplitPart& part) {
    const Output output{{part.firstFrame, part.endFrame, 0}, part.endFrame - part.firstFrame,
                        part.firstFrame, part.rf64};
    return Fix(source, output, nullptr);
}

FixedChunks FixJoin(const std::vector<Chunk>& first, const std::vector<Chunk>& second,
                    const JoinFrames& frames) {
    const Output output{{0, frames.firstFrames, 0}, frames.firstFrames + frames.secondFrames, 0,
                        frames.rf64};
    const SecondMarkers markers{second, {0, frames.secondFrames, frames.firstFrames},
                                frames.secondName};
    return Fix(first, output, &markers);
}
