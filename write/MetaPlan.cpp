#include "write/MetaPlan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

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

constexpr std::string_view kArrow = " → ";

// A report line "WHAT FROM → TO" cut where its changing value begins: `what` ends in a blank,
// `from` holds none, `to` is the rest. Nothing for a line without such a value.
struct Change {
    std::string_view what, from, to;
};
std::optional<Change> CutChange(std::string_view line) {
    const size_t arrow = line.find(kArrow);
    if (arrow == std::string_view::npos || arrow == 0) return std::nullopt;
    const size_t space = line.rfind(' ', arrow - 1);
    if (space == std::string_view::npos) return std::nullopt;
    return Change{line.substr(0, space + 1), line.substr(space + 1, arrow - space - 1),
                  line.substr(arrow + kArrow.size())};
}

struct ChangeKey {
    std::string_view what, value;
    bool operator==(const ChangeKey&) const = default;
};
struct ChangeKeyHash {
    size_t operator()(const ChangeKey& key) const {
        const std::hash<std::string_view> hash;
        return hash(key.what) * 31 + hash(key.value);
    }
};

// Adds the lines of one step of a join's fold to its report: a value an earlier step changed and
// this one changes again is told once, from its first value to its last ("fact samples 1000 →
// 3000", not a line through the count of a file that never was). The earlier lines are found by
// what they changed and the value they left it at, so that a step costs its lines, not their
// square; the keys look into the earlier lines, which stay where they are until the step ends.
void AddStepLines(ReportLines& report, ReportLines&& step) {
    std::unordered_map<ChangeKey, size_t, ChangeKeyHash> lineLeaving;
    for (size_t i = 0; i < report.size(); ++i)
        if (const std::optional<Change> change = CutChange(report[i]))
            lineLeaving.emplace(ChangeKey{change->what, change->to}, i);
    ReportLines added;
    for (std::string& line : step) {
        const std::optional<Change> change =
            lineLeaving.empty() ? std::nullopt : CutChange(line);
        const auto earlier = change ? lineLeaving.find(ChangeKey{change->what, change->from})
                                    : lineLeaving.end();
        if (earlier == lineLeaving.end()) {
            added.push_back(std::move(line));
            continue;
        }
        // The earlier line ends in " → FROM": from its arrow on, it becomes this line's.
        const size_t at = earlier->second;
        lineLeaving.erase(earlier);
        std::string& merged = report[at];
        merged.resize(merged.size() - kArrow.size() - change->from.size());
        merged.append(line, line.size() - kArrow.size() - change->to.size());
        const std::optional<Change> now = CutChange(merged);
        lineLeaving.emplace(ChangeKey{now->what, now->to}, at);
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
        ReportLines report = std::move(fixed.report);
        AddStepLines(report, std::move(next.report));
        next.report = std::move(report);
        fixed = std::move(next);
        joined = &fixed.chunks;
        frames += more;
    }
    return fixed;
}
