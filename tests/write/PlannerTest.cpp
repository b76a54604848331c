// The planning pipeline as a table: an input's facts in, the output's spans, literal chunks and
// header patches out, without a file.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "write/MetaPlan.h"
#include "write/Planner.h"
#include "write/SampleAlignment.h"

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint64_t kGiB = uint64_t{1} << 30;

// A source of `dataBytes` sample bytes after a header of `dataOffset` bytes, with `trailing`
// bytes of chunks after them; RIFF with a fmt chunk first, unless told otherwise.
InputFacts Source(uint64_t dataOffset, uint64_t dataBytes, uint64_t trailing, uint16_t align = 4,
                  Container container = Container::Riff, const char* lead = "fmt ",
                  uint64_t leadBody = 16) {
    InputFacts facts;
    facts.format = WaveFormat{1, uint16_t(align < 2 ? 1 : align / 2), 48000, 48000u * align, align,
                              16};
    facts.container = container;
    facts.dataOffset = dataOffset;
    facts.dataSize = dataBytes;
    facts.trailingFrom = dataOffset + dataBytes + (dataBytes & 1);
    facts.fileSize = facts.trailingFrom + trailing;
    std::memcpy(facts.leadId, lead, 4);
    facts.leadBody = leadBody;
    return facts;
}

// A patch as the table shows it: where it goes, how long it is, and its first bytes as text.
struct Patch {
    uint64_t at, bytes;
    std::string starts;
    bool operator==(const Patch&) const = default;
};
void PrintTo(const Patch& p, std::ostream* os) { *os << p.at << "+" << p.bytes << " " << p.starts; }

std::vector<Patch> PatchesOf(const OutputPlan& plan) {
    std::vector<Patch> patches;
    for (const HeaderPatch& patch : plan.header.patches) {
        std::string starts;
        for (size_t i = 0; i < std::min<size_t>(4, patch.bytes.size()); ++i)
            starts += patch.bytes[i] >= 0x20 && patch.bytes[i] < 0x7F ? char(patch.bytes[i]) : '.';
        patches.push_back({patch.at, patch.bytes.size(), starts});
    }
    return patches;
}

struct Span {
    size_t input;
    uint64_t from, at, bytes;
    bool samples;
    bool operator==(const Span&) const = default;
};
void PrintTo(const Span& s, std::ostream* os) {
    *os << s.input << ":" << s.from << "->" << s.at << "+" << s.bytes << (s.samples ? " s" : "");
}

std::vector<Span> SpansOf(const OutputPlan& plan) {
    std::vector<Span> spans;
    for (const OutputSpan& s : plan.spans)
        spans.push_back({s.input, s.from, s.at, s.bytes, s.samples});
    return spans;
}

struct LayoutCase {
    const char* name;
    OutputDraft draft;
    Container container;
    std::vector<Span> spans;
    std::vector<Patch> patches;
};

// Every container rule, from the draft alone: the plain plan of each is the case with no edit.
TEST(Planner, LaysOutEachContainerFromTheFactsAlone) {
    const InputFacts riff = Source(44, 4000, 10);
    const InputFacts odd = Source(44, 1001, 6, 1);
    const InputFacts rf64 = Source(80, 4000, 0, 4, Container::Rf64, "ds64", 28);
    const InputFacts bigJunk = Source(80, 3 * kGiB, 0, 4, Container::Riff, "JUNK", 28);
    const InputFacts big = Source(44, 3 * kGiB, 0);
    const LayoutCase cases[] = {
        {"a part of a RIFF file", DraftPart(riff, 100, 600), Container::Riff,
         {{0, 0, 0, 44, false}, {0, 444, 44, 2000, true}, {0, 4044, 2044, 10, false}},
         {{0, 8, "RIFF"}, {40, 4, "...."}}},
        {"odd samples: a pad byte before the trailing chunks", DraftPart(odd, 0, 101),
         Container::Riff,
         {{0, 0, 0, 44, false}, {0, 44, 44, 101, true}, {0, 1046, 146, 6, false}},
         {{0, 8, "RIFF"}, {40, 4, "e..."}}},
        {"an RF64 file whose part fits: RIFF, its ds64 a zeroed JUNK", DraftPart(rf64, 0, 10),
         Container::Riff, {{0, 0, 0, 80, false}, {0, 80, 80, 40, true}},
         {{0, 8, "RIFF"}, {12, 4, "JUNK"}, {20, 28, "...."}, {76, 4, "(..."}}},
        {"a join past 4 GiB takes a leading JUNK as its ds64", DraftJoin({bigJunk, bigJunk}),
         Container::Rf64,
         {{0, 0, 0, 80, false},
          {0, 80, 80, 3 * kGiB, true},
          {1, 80, 80 + 3 * kGiB, 3 * kGiB, true}},
         {{0, 8, "RF64"}, {12, 4, "ds64"}, {20, 28, "H..."}, {76, 4, "...."}}},
        {"a join past 4 GiB without one: a ds64 inserted after WAVE", DraftJoin({big, big}),
         Container::Rf64,
         {{0, 0, 0, 12, false},
          {0, 12, 48, 32, false},
          {0, 44, 80, 3 * kGiB, true},
          {1, 44, 80 + 3 * kGiB, 3 * kGiB, true}},
         {{0, 8, "RF64"}, {12, 36, "ds64"}, {76, 4, "...."}}},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.name);
        const OutputPlan plan = PlanOutput(c.draft, {}).plan;
        EXPECT_EQ(plan.header.container, c.container);
        EXPECT_EQ(SpansOf(plan), c.spans);
        EXPECT_EQ(PatchesOf(plan), c.patches);
    }
}

// Chunks as the fix-ups leave them: one rewritten before the samples keeps its place and moves
// them by its change of size, one after them shrinks, one is taken out, one is added at the end;
// the MD5 body lands where the layout puts it.
TEST(Planner, FixedChunksAreLiteralBytesInTheirPlaces) {
    // RIFF header (12), fmt (24) at 12, bext of 10 at 36, data header at 54, 400 sample bytes,
    // then cue of 28 at 462, LIST of 12 at 498, "MD5 " of 16 at 518, to 542.
    const InputFacts source = Source(62, 400, 80);
    InputChunks chunks;
    const auto add = [&](const char* id, uint64_t from, uint64_t bytes, Bytes body = {}) {
        chunks.chunks.push_back(MakeChunk(id, std::move(body)));
        chunks.from.push_back(from);
        chunks.to.push_back(from + bytes);
    };
    add("fmt ", 12, 24);
    add("bext", 36, 18, Bytes(10, 1));
    add("data", 54, 408);
    add("cue ", 462, 36, Bytes(28, 2));
    add("LIST", 498, 20, Bytes(12, 3));
    add("MD5 ", 518, 24, Bytes(16, 0));
    FixedChunks fixed;
    fixed.chunks = {chunks.chunks[0], MakeChunk("bext", Bytes(12, 9)),
                    chunks.chunks[2], MakeChunk("cue ", Bytes(4, 8)),
                    chunks.chunks[5], MakeChunk("smpl", Bytes(36, 7))};
    fixed.md5Chunks = {4};
    OutputDraft draft = DraftPart(source, 0, 100);
    EditChunks(draft, chunks, fixed);
    const OutputPlan plan = LayOut(draft);
    EXPECT_EQ(SpansOf(plan), (std::vector<Span>{{0, 0, 0, 36, false},
                                                {0, 54, 56, 8, false},
                                                {0, 62, 64, 400, true},
                                                {0, 518, 476, 24, false}}));
    EXPECT_EQ(PatchesOf(plan), (std::vector<Patch>{{36, 20, "bext"},
                                                   {464, 12, "cue "},
                                                   {500, 44, "smpl"},
                                                   {0, 8, "RIFF"},
                                                   {60, 4, "...."}}));
    EXPECT_EQ(plan.md5At, std::vector<uint64_t>{484});
    EXPECT_EQ(plan.Total(), 544u);
}

// The JUNK the alignment puts before the data chunk lands the samples at their offset within a
// block in the source; one the odd distance of 8-bit mono cannot span is not made.
TEST(Planner, AlignmentPutsTheSamplesInLineWithTheSourcesBlocks) {
    const struct {
        const char* name;
        InputFacts source;
        uint64_t first, end;
        bool aligned;
    } cases[] = {
        {"16-bit stereo", Source(44, 40000, 0), 1000, 5000, true},
        {"already in line", Source(44, 40000, 0), 0, 5000, true},
        {"8-bit mono an odd byte away", Source(44, 40000, 0, 1), 1001, 5000, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const PlannedOutput planned =
            PlanOutput(DraftPart(c.source, c.first, c.end), {.alignBlock = 4096});
        EXPECT_EQ(planned.aligned, c.aligned);
        const uint64_t sourceAt = c.source.dataOffset + c.first * c.source.format.nBlockAlign;
        const uint64_t dataAt = planned.plan.header.layout.dataOffset;
        EXPECT_EQ(dataAt % 4096 == sourceAt % 4096, c.aligned);
        const bool junk = dataAt != c.source.dataOffset;
        EXPECT_EQ(PatchesOf(planned.plan).front().starts, junk ? "JUNK" : "RIFF");
    }
}

// The fix-ups are made for the container the sizes need: a fact chunk holds the count in RIFF
// and 0xFFFFFFFF in RF64, at the same size, so the layout is the same.
TEST(Planner, FixupsAreMadeForTheContainerTheSizesNeed) {
    for (const uint64_t bytes : {uint64_t{4000}, 5 * kGiB}) {
        SCOPED_TRACE(bytes);
        // The header, a ds64 of 28 bytes at 12, fact at 48, the data chunk's header at 60.
        const InputFacts source = Source(68, bytes, 0, 4, Container::Rf64, "ds64", 28);
        InputChunks chunks;
        chunks.chunks = {MakeChunk("fact", Bytes(4, 0)), MakeChunk("data", {})};
        chunks.from = {48, 60};
        chunks.to = {60, 68};
        PlanEdits edits;
        edits.chunks = &chunks;
        edits.fixups = [&](bool wide) {
            FixedChunks fixed;
            fixed.chunks = {MakeChunk("fact", wide ? Bytes(4, 0xFF) : Bytes{1, 0, 0, 0}),
                            chunks.chunks[1]};
            return fixed;
        };
        const OutputPlan plan = PlanOutput(DraftPart(source, 0, bytes / 4), edits).plan;
        EXPECT_EQ(plan.header.container, bytes > 4000 ? Container::Rf64 : Container::Riff);
        ASSERT_EQ(plan.header.patches.front().at, 48u);
        EXPECT_EQ(plan.header.patches.front().bytes[8], bytes > 4000 ? 0xFF : 1);
        EXPECT_EQ(plan.header.layout.dataOffset, 68u);
    }
}

}  // namespace
