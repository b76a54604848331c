#include "write/FixupPreview.h"

#include <optional>
#include <string_view>

#include "meta/MetaFixups.h"
#include "platform/File.h"
#include "wave/WaveInfo.h"
#include "write/InputChunks.h"

namespace {

struct Input {
    InputChunks chunks;
    uint64_t frames = 0;
};

std::optional<Input> ReadInput(const char* path) {
    const File file = File::OpenShared(path);
    WaveInfo info;
    Input input;
    if (!file.IsOpen() || ReadWaveInfoOf(file, &info) != WaveReadResult::Read ||
        info.format.nBlockAlign == 0 || !ReadInputChunks(file, &input.chunks))
        return std::nullopt;
    input.frames = info.dataBytes / info.format.nBlockAlign;
    return input;
}

// Adds to *preview what changed from `input` to `fixed`, kind by kind.
void Compare(const std::vector<Chunk>& input, const FixedChunks& fixed, FixupPreview* preview) {
    if (!fixed.md5Chunks.empty()) preview->checksum = true;
    // Markers may add or drop chunks; every other fix-up keeps them in their order.
    if (fixed.chunks.size() != input.size()) {
        preview->markers = true;
        return;
    }
    for (size_t i = 0; i < input.size(); ++i) {
        const Chunk& chunk = fixed.chunks[i];
        if (chunk.body == input[i].body) continue;
        if (HasId(chunk, "bext")) preview->timecode = true;
        else if (HasId(chunk, "fact")) preview->sampleCount = true;
        else if (HasId(chunk, "smpl")) preview->loops = true;
        else if (HasId(chunk, "cue ") || HasId(chunk, "LIST")) preview->markers = true;
    }
}

}  // namespace

FixupPreview PreviewDivide(const char* path, uint64_t divideFrame) {
    FixupPreview preview;
    const std::optional<Input> source = ReadInput(path);
    if (!source || divideFrame > source->frames) return preview;
    const std::vector<Chunk>& chunks = source->chunks.chunks;
    Compare(chunks, FixSplitPart(chunks, {0, divideFrame, false}), &preview);
    Compare(chunks, FixSplitPart(chunks, {divideFrame, source->frames, false}), &preview);
    return preview;
}

FixupPreview PreviewSplit(const char* path, const std::vector<uint64_t>& cuts) {
    FixupPreview preview;
    const std::optional<Input> source = ReadInput(path);
    if (!source || (!cuts.empty() && cuts.back() > source->frames)) return preview;
    const std::vector<Chunk>& chunks = source->chunks.chunks;
    uint64_t first = 0;
    for (size_t i = 0; i <= cuts.size(); ++i) {
        const uint64_t end = i < cuts.size() ? cuts[i] : source->frames;
        Compare(chunks, FixSplitPart(chunks, {first, end, false}), &preview);
        first = end;
    }
    return preview;
}

FixupPreview PreviewJoin(const char* firstPath, const char* secondPath) {
    FixupPreview preview;
    const std::optional<Input> first = ReadInput(firstPath), second = ReadInput(secondPath);
    if (!first || !second) return preview;
    const JoinFrames frames{first->frames, second->frames, false};
    Compare(first->chunks.chunks, FixJoin(first->chunks.chunks, second->chunks.chunks, frames),
            &preview);
    return preview;
}
