#include "write/MetaPlan.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <tuple>

namespace {

constexpr size_t kNone = size_t(-1);

// The edits that turn `input` into `output` (the input's chunks in order, some rewritten,
// some taken out, some added at the end), and for each output chunk the input chunk it was
// made from (kNone for an added one).
std::vector<ByteEdit> EditsFor(const InputChunks& input, const std::vector<Chunk>& output,
                               uint64_t fileSize, std::vector<size_t>* madeFrom) {
    std::vector<ByteEdit> edits;
    const size_t count = input.chunks.size();
    size_t next = 0;
    for (const Chunk& chunk : output) {
        size_t i = next;
        while (i < count && std::memcmp(input.chunks[i].id, chunk.id, 4) != 0) ++i;
        if (i == count) {
            edits.push_back({fileSize, fileSize, ChunkBytes(chunk.id, chunk.body)});
            madeFrom->push_back(kNone);
            continue;
        }
        for (; next < i; ++next) edits.push_back({input.from[next], input.to[next], {}});
        if (chunk.body != input.chunks[i].body)
            edits.push_back({input.from[i], input.to[i], ChunkBytes(chunk.id, chunk.body)});
        madeFrom->push_back(i);
        next = i + 1;
    }
    for (; next < count; ++next) edits.push_back({input.from[next], input.to[next], {}});
    return edits;
}

}  // namespace

void EditChunks(OutputDraft& draft, const InputChunks& input, const FixedChunks& fixed) {
    std::vector<size_t> madeFrom;
    for (ByteEdit& edit : EditsFor(input, fixed.chunks, draft.head.fileSize, &madeFrom))
        AddEdit(draft, std::move(edit));
    for (size_t index : fixed.md5Chunks) {
        const size_t i = madeFrom[index];
        if (i != kNone && fixed.chunks[index].body.size() == 16)
            draft.md5From.push_back(input.from[i] + 8);
    }
}

namespace {

// What a Changed record changed, and the value it left it at.
using ChangeKey = std::tuple<std::string, std::string, std::string, std::string>;
ChangeKey Leaving(const FixupRecord& record) {
    return {record.chunk, record.field, record.file, record.after};
}
ChangeKey Entering(const FixupRecord& record) {
    return {record.chunk, record.field, record.file, record.before};
}

// Adds the records of one step of a join's fold to its report: a value an earlier step changed
// and this one changes again is told once, from its first value to its last ("fact samples 1000
// → 3000", not a record through the count of a file that never was).
void AddStep(FixupReport& report, FixupReport&& step) {
    std::map<ChangeKey, size_t> leaving;
    for (size_t i = 0; i < report.size(); ++i)
        if (report[i].note == FixupNote::Changed) leaving.emplace(Leaving(report[i]), i);
    FixupReport added;
    for (FixupRecord& record : step) {
        const auto earlier = record.note == FixupNote::Changed ? leaving.find(Entering(record))
                                                                : leaving.end();
        if (earlier == leaving.end()) {
            added.push_back(std::move(record));
            continue;
        }
        const size_t at = earlier->second;
        leaving.erase(earlier);
        report[at].after = std::move(record.after);
        leaving.emplace(Leaving(report[at]), at);
    }
    report.insert(report.end(), std::make_move_iterator(added.begin()),
                  std::make_move_iterator(added.end()));
}

}  // namespace

FixedChunks FixJoinedChunks(const std::vector<InputFacts>& inputs,
                            const std::vector<InputChunks>& chunks, bool wide) {
    const uint64_t align = std::max<uint64_t>(inputs.front().format.nBlockAlign, 1);
    FixedChunks fixed;
    // The first step starts from the first file's chunks as they are, without a copy of them.
    const std::vector<Chunk>* joined = &chunks.front().chunks;
    uint64_t frames = inputs.front().dataSize / align;
    for (size_t i = 1; i < inputs.size(); ++i) {
        const uint64_t more = inputs[i].dataSize / align;
        const std::string name =
            inputs.size() == 2 ? "the second file" : "file " + std::to_string(i + 1);
        FixedChunks next = FixJoin(*joined, chunks[i].chunks, {frames, more, wide, name});
        FixupReport report = std::move(fixed.report);
        AddStep(report, std::move(next.report));
        next.report = std::move(report);
        fixed = std::move(next);
        joined = &fixed.chunks;
        frames += more;
    }
    return fixed;
}
