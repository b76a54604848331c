#include "wave/MetaPlan.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "wave/WaveInfo.h"

namespace {

// A chunk body the fix-ups read is a few kilobytes; one past this is left as it is.
constexpr uint64_t kMostBodyBytes = 64u << 20;
constexpr size_t kNone = size_t(-1);

// The kinds of chunk whose bodies the fix-ups rewrite or look into (fmt, for its rate).
bool FixupsRead(const char* id) {
    static const char* const ids[] = {"bext", "fact", "MD5 ", "cue ", "LIST", "smpl", "iXML",
                                      "_PMX", "fmt "};
    return std::any_of(std::begin(ids), std::end(ids),
                       [&](const char* known) { return std::memcmp(id, known, 4) == 0; });
}

// A range of input 0's bytes that the output has otherwise: a chunk rewritten, taken out
// (no bytes), or added (from == to).
struct Edit {
    uint64_t from = 0, to = 0;
    std::vector<uint8_t> bytes;
};

std::vector<uint8_t> ChunkBytes(const Chunk& chunk) {
    std::vector<uint8_t> bytes(chunk.id, chunk.id + 4);
    const uint32_t size = uint32_t(chunk.body.size());
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(size >> (8 * i)));
    bytes.insert(bytes.end(), chunk.body.begin(), chunk.body.end());
    if (size & 1) bytes.push_back(0);
    return bytes;
}

// The edits that turn `input` into `output` (the input's chunks in order, some rewritten,
// some taken out, some added at the end), and for each output chunk the input chunk it was
// made from (kNone for an added one).
std::vector<Edit> EditsFor(const InputChunks& input, const std::vector<Chunk>& output,
                           uint64_t fileSize, std::vector<size_t>* madeFrom) {
    std::vector<Edit> edits;
    const size_t count = input.chunks.size();
    size_t next = 0;
    for (const Chunk& chunk : output) {
        size_t i = next;
        while (i < count && std::memcmp(input.chunks[i].id, chunk.id, 4) != 0) ++i;
        if (i == count) {
            edits.push_back({fileSize, fileSize, ChunkBytes(chunk)});
            madeFrom->push_back(kNone);
            continue;
        }
        for (; next < i; ++next) edits.push_back({input.from[next], input.to[next], {}});
        if (chunk.body != input.chunks[i].body)
            edits.push_back({input.from[i], input.to[i], ChunkBytes(chunk)});
        madeFrom->push_back(i);
        next = i + 1;
    }
    for (; next < count; ++next) edits.push_back({input.from[next], input.to[next], {}});
    std::stable_sort(edits.begin(), edits.end(),
                     [](const Edit& a, const Edit& b) { return a.from < b.from; });
    return edits;
}

bool InRegion(const Edit& edit, uint64_t begin, uint64_t end, bool lastRegion) {
    return edit.from >= begin && (edit.from < end || (lastRegion && edit.from == end));
}

// Lays input 0's bytes [begin, end) out from output position `at`: spans between the edits,
// literal bytes for them.
void LayRegion(uint64_t begin, uint64_t end, bool lastRegion, const std::vector<Edit>& edits,
               uint64_t at, OutputPlan* plan, std::vector<HeaderPatch>* literals) {
    uint64_t from = begin;
    for (const Edit& edit : edits) {
        if (!InRegion(edit, begin, end, lastRegion)) continue;
        if (edit.from > from) plan->spans.push_back({0, from, at, edit.from - from, false});
        at += edit.from - from;
        if (!edit.bytes.empty()) literals->push_back({at, edit.bytes});
        at += edit.bytes.size();
        from = edit.to;
    }
    if (end > from) plan->spans.push_back({0, from, at, end - from, false});
}

uint64_t RegionBytes(uint64_t begin, uint64_t end, bool lastRegion,
                     const std::vector<Edit>& edits) {
    uint64_t bytes = end - begin;
    for (const Edit& edit : edits)
        if (InRegion(edit, begin, end, lastRegion))
            bytes = bytes + edit.bytes.size() - (edit.to - edit.from);
    return bytes;
}

// Where input 0's byte `from` lands in the output, through the plan's spans.
uint64_t OutputPlace(const OutputPlan& plan, uint64_t from) {
    for (const OutputSpan& span : plan.spans)
        if (span.input == 0 && !span.samples && from >= span.from && from < span.from + span.bytes)
            return span.at + (from - span.from);
    return 0;
}

// A JUNK chunk of `bytes` bytes, header included, put just before the data chunk.
Edit JunkBeforeData(const WaveFacts& source, uint64_t bytes) {
    const Chunk junk = MakeChunk("JUNK", std::vector<uint8_t>(bytes - 8, 0));
    const uint64_t at = source.dataOffset - 8;
    return Edit{at, at, ChunkBytes(junk)};
}

// The plan of an output of `source`'s chunks fixed into `fixed`, around `samples` (spans whose
// `at` is counted from the data's first byte), with a JUNK chunk of `junkBytes` before the data
// chunk when that is not 0.
OutputPlan Lay(const WaveFacts& source, const InputChunks& input, const FixedChunks& fixed,
               const std::vector<OutputSpan>& samples, uint64_t dataBytes,
               uint64_t junkBytes = 0) {
    std::vector<size_t> madeFrom;
    std::vector<Edit> edits = EditsFor(input, fixed.chunks, source.fileSize, &madeFrom);
    if (junkBytes > 0) {
        edits.push_back(JunkBeforeData(source, junkBytes));
        std::stable_sort(edits.begin(), edits.end(),
                         [](const Edit& a, const Edit& b) { return a.from < b.from; });
    }
    // The source as if it had the fixed chunks, for the sizes and the container.
    WaveFacts laid = source;
    laid.dataOffset = RegionBytes(0, source.dataOffset, false, edits);
    laid.trailingFrom = 0;
    laid.fileSize = RegionBytes(source.trailingFrom, source.fileSize, true, edits);
    OutputPlan plan;
    plan.header = PlanOutputHeader(laid, dataBytes);
    const OutputLayout& layout = plan.header.layout;
    std::vector<HeaderPatch> literals;
    LayRegion(0, 12, false, edits, 0, &plan, &literals);
    LayRegion(12, source.dataOffset, false, edits, 12 + plan.header.shift, &plan, &literals);
    for (OutputSpan span : samples) {
        span.at += layout.dataOffset;
        plan.spans.push_back(span);
    }
    LayRegion(source.trailingFrom, source.fileSize, true, edits, layout.TrailingAt(), &plan,
              &literals);
    // Literal chunks first: the size patches come after them.
    plan.header.patches.insert(plan.header.patches.begin(), literals.begin(), literals.end());
    for (size_t index : fixed.md5Chunks) {
        const size_t i = madeFrom[index];
        if (i != kNone && fixed.chunks[index].body.size() == 16)
            plan.md5At.push_back(OutputPlace(plan, input.from[i] + 8));
    }
    return plan;
}

FixedPlan Finish(OutputPlan plan, FixedChunks fixed) {
    FixedPlan done{std::move(plan), std::move(fixed.report), {}};
    for (size_t index : fixed.md5Chunks) done.md5.push_back(fixed.chunks[index]);
    return done;
}

}  // namespace

int ReadInputChunks(const File& file, InputChunks* chunks) {
    WaveInfo info;
    if (ReadWaveInfoOf(file, &info) != WaveReadResult::Read) return 0;
    for (const ChunkInfo& place : info.chunks) {
        Chunk chunk = MakeChunk(std::string_view(place.id, 4), {});
        const uint64_t bodyEnd = place.offset + 8 + place.size;
        if (FixupsRead(place.id)) {
            if (place.size > kMostBodyBytes || bodyEnd > info.fileSize) {
                std::memcpy(chunk.id, "    ", 4);
            } else {
                chunk.body.resize(place.size);
                if (place.size && !file.ReadAt(place.offset + 8, chunk.body.data(),
                                               uint32_t(place.size)))
                    return 0;
            }
        }
        chunks->chunks.push_back(std::move(chunk));
        chunks->from.push_back(place.offset);
        chunks->to.push_back(std::min(bodyEnd + (place.padded ? 1 : 0), info.fileSize));
    }
    return 1;
}

namespace {

// A part laid out with its fix-ups, in 64-bit sizes when it needs them.
FixedPlan LayPart(const WaveFacts& source, const InputChunks& chunks, uint64_t firstFrame,
                  uint64_t endFrame, uint64_t junkBytes) {
    const uint64_t align = source.format.nBlockAlign;
    const uint64_t bytes = (endFrame - firstFrame) * align;
    const std::vector<OutputSpan> samples{
        {0, source.dataOffset + firstFrame * align, 0, bytes, true}};
    SplitPart part{firstFrame, endFrame, false};
    FixedChunks fixed = FixSplitPart(chunks.chunks, part);
    OutputPlan plan = Lay(source, chunks, fixed, samples, bytes, junkBytes);
    if (plan.header.container != Container::Riff) {
        part.rf64 = true;
        fixed = FixSplitPart(chunks.chunks, part);
        plan = Lay(source, chunks, fixed, samples, bytes, junkBytes);
    }
    return Finish(std::move(plan), std::move(fixed));
}

}  // namespace

FixedPlan DescribeFixedPart(const WaveFacts& source, const InputChunks& chunks,
                            uint64_t firstFrame, uint64_t endFrame) {
    return LayPart(source, chunks, firstFrame, endFrame, 0);
}

FixedPlan DescribeAlignedFixedPart(const WaveFacts& source, const InputChunks& chunks,
                                   uint64_t firstFrame, uint64_t endFrame, uint64_t blockBytes,
                                   bool* aligned) {
    FixedPlan fixed = LayPart(source, chunks, firstFrame, endFrame, 0);
    const uint64_t sourceAt = source.dataOffset + firstFrame * source.format.nBlockAlign;
    const auto alignedIn = [&](const FixedPlan& laid) {
        return laid.plan.header.layout.dataOffset % blockBytes == sourceAt % blockBytes;
    };
    *aligned = blockBytes > 0 && alignedIn(fixed);
    if (blockBytes == 0 || *aligned) return fixed;
    // The JUNK chunk can make the part need a ds64 that moves the samples again; the second
    // round starts from there.
    uint64_t dataAt = fixed.plan.header.layout.dataOffset;
    for (int round = 0; round < 2; ++round) {
        const uint64_t junk = JunkBytesFor(sourceAt, dataAt, blockBytes);
        if (junk == 0) return fixed;
        FixedPlan moved = LayPart(source, chunks, firstFrame, endFrame, junk);
        if (alignedIn(moved)) {
            *aligned = true;
            return moved;
        }
        dataAt = moved.plan.header.layout.dataOffset - junk;
    }
    return fixed;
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

FixedChunks FixAll(const std::vector<WaveFacts>& inputs, const std::vector<InputChunks>& chunks,
                   bool rf64) {
    const uint64_t align = std::max<uint64_t>(inputs.front().format.nBlockAlign, 1);
    FixedChunks fixed;
    // The first step starts from the first file's chunks as they are, without a copy of them.
    const std::vector<Chunk>* joined = &chunks.front().chunks;
    uint64_t frames = inputs.front().dataSize / align;
    for (size_t i = 1; i < inputs.size(); ++i) {
        const uint64_t more = inputs[i].dataSize / align;
        const std::string name =
            inputs.size() == 2 ? "the second file" : "file " + std::to_string(i + 1);
        FixedChunks next = FixJoin(*joined, chunks[i].chunks, {frames, more, rf64, name});
        ReportLines report = std::move(fixed.report);
        AddStepLines(report, std::move(next.report));
        next.report = std::move(report);
        fixed = std::move(next);
        joined = &fixed.chunks;
        frames += more;
    }
    return fixed;
}

}  // namespace

FixedPlan DescribeFixedJoin(const std::vector<WaveFacts>& inputs,
                            const std::vector<InputChunks>& chunks) {
    std::vector<OutputSpan> samples;
    uint64_t bytes = 0;
    for (size_t i = 0; i < inputs.size(); ++i) {
        samples.push_back({i, inputs[i].dataOffset, bytes, inputs[i].dataSize, true});
        bytes += inputs[i].dataSize;
    }
    FixedChunks fixed = FixAll(inputs, chunks, false);
    OutputPlan plan = Lay(inputs.front(), chunks.front(), fixed, samples, bytes);
    if (plan.header.container != Container::Riff) {
        fixed = FixAll(inputs, chunks, true);
        plan = Lay(inputs.front(), chunks.front(), fixed, samples, bytes);
    }
    return Finish(std::move(plan), std::move(fixed));
}

OutputPlan LayFixedOutput(const WaveFacts& source, const InputChunks& input,
                          const FixedChunks& fixed, const std::vector<OutputSpan>& samples,
                          uint64_t dataBytes) {
    return Lay(source, input, fixed, samples, dataBytes);
}

void ReportDigest(FixedPlan& fixed, const Md5Digest& digest) {
    for (Chunk& md5 : fixed.md5) PutDataDigest(md5, digest, fixed.report);
}
