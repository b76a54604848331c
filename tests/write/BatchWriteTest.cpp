// The batch entry points: every output whole under its name or none of them, verification that
// catches an output that does not read back as written, and the refusals before any write.
#include <gtest/gtest.h>
#include <cerrno>
#include <unistd.h>

#include "join/JoinWriter.h"
#include "tests/write/WriterTestSupport.h"
#include "write/BatchStaging.h"
#include "write/BatchWrite.h"
#include "write/InPlaceCut.h"

namespace {

struct BatchFixture {
    TempDir dir;
    SourceWave source = MakeSource({2, 16}, 900);
    std::string src = dir.File("src.wav");
    BatchFixture() { EXPECT_TRUE(WriteFileBytes(src, source.Bytes())); }
    std::vector<PartSpec> ThreeParts() const {
        return {{0, 200, dir.File("p1.wav")},
                {200, 500, dir.File("p2.wav")},
                {500, 900, dir.File("p3.wav")}};
    }
};

BatchOptions Options(bool inPlace = false, bool replace = false) {
    BatchOptions options;
    options.inPlace = inPlace;
    options.replaceExisting = replace;
    return options;
}

TEST(BatchWrite, SplitsIntoVerifiedPartsFreshAndInPlace) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "fresh");
        BatchFixture f;
        std::vector<PartSpec> parts = f.ThreeParts();
        if (inPlace) parts[0].path = f.src;
        const BatchOutcome done = SplitIntoParts(f.src.c_str(), parts, Options(inPlace));
        ASSERT_TRUE(done.outcome.Ok()) << done.outcome.path;
        ASSERT_EQ(done.parts.size(), 3u);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(done.parts[i].path, parts[i].path);
            EXPECT_EQ(done.parts[i].endFrame, parts[i].endFrame);
            EXPECT_TRUE(done.parts[i].verified);
            EXPECT_EQ(ReadFileBytes(parts[i].path),
                      f.source.Part(uint32_t(parts[i].firstFrame), uint32_t(parts[i].endFrame)));
        }
        EXPECT_EQ(ListFolder(f.dir.Path()).size(), inPlace ? 3u : 4u);
    }
}

TEST(BatchWrite, JoinsManyFilesFreshAndInPlace) {
    TempDir dir;
    const SourceWave a = MakeSource({2, 16, true, 1}, 300), b = MakeSource({2, 16, true, 2}, 200),
                     c = MakeSource({2, 16, true, 3}, 101, 0, 7);
    const std::string pa = dir.File("a.wav"), pb = dir.File("b.wav"), pc = dir.File("c.wav");
    ASSERT_TRUE(WriteFileBytes(pa, a.Bytes()) && WriteFileBytes(pb, b.Bytes()) &&
                WriteFileBytes(pc, c.Bytes()));
    const std::string out = dir.File("out.wav");
    // A file may come twice in a fresh join.
    BatchOutcome done = JoinFiles(out.c_str(), {pa, pb, pc, pb}, Options());
    ASSERT_TRUE(done.outcome.Ok()) << int(done.outcome.result);
    EXPECT_EQ(ReadFileBytes(out),
              a.Around(Concat(Concat(Concat(a.samples, b.samples), c.samples), b.samples)));
    EXPECT_EQ(done.parts.at(0).endFrame, 300u + 200 + 101 + 200);
    EXPECT_TRUE(done.parts[0].verified);

    // In place, three files are one change: the first ends as a new join of them would.
    ASSERT_TRUE(JoinFiles(out.c_str(), {pa, pc, pb}, Options(false, true)).outcome.Ok());
    done = JoinFiles(pa.c_str(), {pa, pc, pb}, Options(true));
    ASSERT_TRUE(done.outcome.Ok()) << int(done.outcome.result);
    EXPECT_TRUE(done.parts.at(0).verified);
    EXPECT_EQ(done.parts[0].endFrame, 300u + 101 + 200);
    EXPECT_EQ(ReadFileBytes(pa), ReadFileBytes(out));
    EXPECT_EQ(ListFolder(dir.Path()).size(), 4u);
}

// A part that cannot be written (the disk fills at the last one): no part under its name, no
// temporary file left, the source as it was.
TEST(BatchWrite, AFailureAtTheLastPartLeavesNothing) {
    for (bool inPlace : {false, true}) {
        SCOPED_TRACE(inPlace ? "in place" : "fresh");
        BatchFixture f;
        std::vector<PartSpec> parts = f.ThreeParts();
        if (inPlace) parts[0].path = f.src;
        // The last part is the largest: a file size limit between stops only it.
        const unsigned long limit = f.source.Part(200, 500).size() + 200;
        const int rc = RunInChild(
            [&] {
                const BatchOutcome done = SplitIntoParts(f.src.c_str(), parts, Options(inPlace));
                return done.outcome.result == WriteResult::DiskFull &&
                               done.outcome.path == parts[2].path && done.parts.empty()
                           ? 0
                           : 1;
            },
            limit);
        EXPECT_EQ(rc, 0);
        EXPECT_EQ(ListFolder(f.dir.Path()), std::vector<std::string>{"src.wav"});
        EXPECT_EQ(ReadFileBytes(f.src), f.source.Bytes());
    }
}

// A journal that cannot be written (here past the file size limit, as on a full disk) is what
// the failure names: its folder and the system's error, with nothing written.
TEST(BatchWrite, AJournalThatCannotBeWrittenIsTheFailure) {
    BatchFixture f;
    std::vector<PartSpec> parts;
    for (uint32_t frame = 0; frame < 900; frame += 3)
        parts.push_back({frame, frame + 3, f.dir.File(std::string(200, 'p') + std::to_string(frame) + ".wav")});
    const int rc = RunInChild(
        [&] {
            const WriteOutcome outcome = SplitIntoParts(f.src.c_str(), parts, Options()).outcome;
            return outcome.result == WriteResult::JournalFailed &&
                           outcome.path == f.dir.Path() + "/" && outcome.error == EFBIG
                       ? 0
                       : 1;
        },
        16 << 10);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(ListFolder(f.dir.Path()), std::vector<std::string>{"src.wav"});
}

void FlipASampleByte(const char* path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    bytes[bytes.size() / 2] ^= 0x40;
    WriteFileBytes(path, bytes);
}

TEST(BatchWrite, VerificationCatchesAnOutputThatReadsBackWrong) {
    BatchFixture f;
    SetBeforeRereadForTest(FlipASampleByte);
    const BatchOutcome split = SplitIntoParts(f.src.c_str(), f.ThreeParts(), Options());
    const BatchOutcome join = JoinFiles(f.dir.File("out.wav").c_str(), {f.src, f.src}, Options());
    BatchOptions unverified = Options();
    unverified.verify = false;
    const BatchOutcome trusted = SplitIntoParts(f.src.c_str(), f.ThreeParts(), unverified);
    SetBeforeRereadForTest(nullptr);
    EXPECT_EQ(split.outcome.result, WriteResult::VerifyFailed);
    EXPECT_EQ(split.outcome.path, f.ThreeParts()[0].path);
    EXPECT_EQ(join.outcome.result, WriteResult::VerifyFailed);
    // Without verification nothing is read back, so the seam is never called.
    EXPECT_TRUE(trusted.outcome.Ok());
    EXPECT_FALSE(trusted.parts.at(0).verified);
    EXPECT_EQ(ListFolder(f.dir.Path()),
              (std::vector<std::string>{"p1.wav", "p2.wav", "p3.wav", "src.wav"}));
}

// The damage done to the cut file before it is read back: where, counted from its start (or
// from its end when negative), and whether a byte is appended instead.
struct CutDamage {
    const char* what;
    long at;
    bool append;
};
CutDamage cutDamage;

void DamageTheCutFile(const char* path) {
    std::vector<uint8_t> bytes = ReadFileBytes(path);
    if (cutDamage.append) {
        bytes.push_back(0);
    } else {
        bytes[cutDamage.at < 0 ? bytes.size() + cutDamage.at : cutDamage.at] ^= 0x40;
    }
    WriteFileBytes(path, bytes);
}

// The in-place cut reads back what it wrote, not the samples it kept: a fault in its header
// bytes, in the trailing chunks it moved or in its size fails the split all the same.
TEST(BatchWrite, VerificationCatchesACutThatReadsBackWrong) {
    const CutDamage cases[] = {
        {"the RIFF size", 4, false},
        {"the data size", 0, false},  // set below, from the source's layout
        {"a moved trailing chunk", -3, false},
        {"the size of the result", 0, true},
    };
    for (CutDamage damage : cases) {
        SCOPED_TRACE(damage.what);
        BatchFixture f;
        if (damage.at == 0 && !damage.append) {
            WaveInfo info;
            ASSERT_EQ(ReadWaveInfo(f.src.c_str(), &info), WaveReadResult::Read);
            damage.at = long(info.dataOffset) - 3;
        }
        std::vector<PartSpec> parts = f.ThreeParts();
        parts[0].path = f.src;
        cutDamage = damage;
        SetBeforeCutRereadForTest(DamageTheCutFile);
        const BatchOutcome done = SplitIntoParts(f.src.c_str(), parts, Options(true));
        SetBeforeCutRereadForTest(nullptr);
        EXPECT_EQ(done.outcome.result, WriteResult::VerifyFailed);
        EXPECT_EQ(done.outcome.path, f.src);
    }
}

// An existing file under an output's name stays unless replacing was asked; then it is replaced
// whole.
TEST(BatchWrite, ReplacesAnExistingOutputOnlyWhenAsked) {
    BatchFixture f;
    const std::vector<PartSpec> parts = f.ThreeParts();
    ASSERT_TRUE(WriteFileBytes(parts[1].path, {1, 2, 3}));
    BatchOutcome done = SplitIntoParts(f.src.c_str(), parts, Options());
    EXPECT_EQ(done.outcome.result, WriteResult::OutputExists);
    EXPECT_EQ(done.outcome.path, parts[1].path);
    EXPECT_EQ(ReadFileBytes(parts[1].path), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(ListFolder(f.dir.Path()), (std::vector<std::string>{"p2.wav", "src.wav"}));
    done = SplitIntoParts(f.src.c_str(), parts, Options(false, true));
    ASSERT_TRUE(done.outcome.Ok());
    EXPECT_EQ(ReadFileBytes(parts[1].path), f.source.Part(200, 500));
}

// Refused before anything is written: the cause, the path, and the folder as it was.
TEST(BatchWrite, RefusesBeforeWriting) {
    BatchFixture f;
    const std::string p1 = f.dir.File("p1.wav"), p2 = f.dir.File("p2.wav");
    const std::string link = f.dir.File("link.wav"), other = f.dir.File("other.wav");
    const std::string journal = f.dir.File(".src.wav.mcjournal"),
                      temporary = f.dir.File(".out.wav.0a1b2c");
    ASSERT_EQ(::link(f.src.c_str(), link.c_str()), 0);
    ASSERT_TRUE(WriteFileBytes(other, MakeSource({1, 16}, 50).Bytes()));
    const std::string damaged = f.dir.File("damaged.wav");
    std::vector<uint8_t> cutShort = f.source.Bytes();
    cutShort.resize(cutShort.size() - 500);
    ASSERT_TRUE(WriteFileBytes(damaged, cutShort));
    const auto split = [&](std::vector<PartSpec> parts, bool inPlace = false,
                           const std::string& source = "") {
        return SplitIntoParts((source.empty() ? f.src : source).c_str(), parts, Options(inPlace))
            .outcome;
    };
    const struct {
        const char* name;
        WriteOutcome outcome;
        WriteResult result;
        std::string path;
    } cases[] = {
        {"out of order", split({{300, 400, p1}, {100, 200, p2}}), WriteResult::BadRequest, p2},
        {"backwards", split({{300, 200, p1}}), WriteResult::BadRequest, p1},
        {"past the end", split({{0, 901, p1}}), WriteResult::BadRequest, p1},
        {"one path twice", split({{0, 100, p1}, {100, 200, p1}}), WriteResult::BadRequest, p1},
        {"a part is the source", split({{0, 100, p1}, {100, 200, link}}),
         WriteResult::OutputIsInput, link},
        {"in place, first part past the start", split({{1, 100, f.src}}, true),
         WriteResult::BadRequest, f.src},
        {"damaged source", split({{0, 1, p1}}, false, damaged), WriteResult::SourceDamaged,
         damaged},
        {"join output is an input", JoinFiles(link.c_str(), {f.src, f.src}, Options()).outcome,
         WriteResult::OutputIsInput, link},
        {"formats differ", JoinFiles(p1.c_str(), {f.src, f.src, other}, Options()).outcome,
         WriteResult::FormatsDiffer, other},
        {"in place, first input again",
         JoinFiles(f.src.c_str(), {f.src, link}, Options(true)).outcome, WriteResult::OutputIsInput,
         link},
        {"a part named as a journal", split({{0, 100, p1}, {100, 200, journal}}),
         WriteResult::ReservedName, journal},
        {"a join named as a temporary", JoinFiles(temporary.c_str(), {f.src, f.src}, Options()).outcome,
         WriteResult::ReservedName, temporary},
        {"the window's divide", SplitChecked(f.src, 100, 200, p1, journal, false), WriteResult::ReservedName,
         journal},
        {"the window's join", JoinWaveChecked(nullptr, temporary.c_str(), f.src.c_str(),
                                              f.src.c_str(), false, nullptr),
         WriteResult::ReservedName, temporary},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.outcome.result, c.result);
        EXPECT_EQ(c.outcome.path, c.path);
    }
    EXPECT_EQ(ReadFileBytes(f.src), f.source.Bytes());
    EXPECT_EQ(ListFolder(f.dir.Path()),
              (std::vector<std::string>{"damaged.wav", "link.wav", "other.wav", "src.wav"}));
}

// Sets the cancel flag once the writer reports progress on output `at`.
class CancelAt : public ProgressTarget {
public:
    CancelAt(std::string at, std::atomic<bool>& cancel) : at_(std::move(at)), cancel_(cancel) {}
    void Post(const char* path, uint32_t) override {
        if (at_ == path) cancel_ = true;
    }

private:
    std::string at_;
    std::atomic<bool>& cancel_;
};

// A cancel before the first part, while the second is written, and after the last has been
// copied: each time no part has its name, no temporary is left and the source is as it was.
TEST(BatchWrite, ACancelledSplitLeavesNothing) {
    for (bool inPlace : {false, true}) {
        for (const char* at : {"", "p2.wav", "p3.wav"}) {
            SCOPED_TRACE(std::string(inPlace ? "in place, " : "fresh, ") + at);
            BatchFixture f;
            std::vector<PartSpec> parts = f.ThreeParts();
            if (inPlace) parts[0].path = f.src;
            std::atomic<bool> cancel = *at == 0;
            CancelAt progress(f.dir.File(at), cancel);
            BatchOptions options = Options(inPlace);
            options.cancel = &cancel;
            options.progress = &progress;
            const BatchOutcome done = SplitIntoParts(f.src.c_str(), parts, options);
            EXPECT_EQ(done.outcome.result, WriteResult::Cancelled);
            EXPECT_TRUE(done.parts.empty());
            EXPECT_EQ(ListFolder(f.dir.Path()), std::vector<std::string>{"src.wav"});
            EXPECT_EQ(ReadFileBytes(f.src), f.source.Bytes());
        }
    }
}

// A source that is no longer the file the caller read (here: written again since) is refused.
TEST(BatchWrite, RefusesASourceChangedSinceItsStamp) {
    BatchFixture f;
    FileStamp stamp;
    ASSERT_EQ(StampOfPath(f.src.c_str(), &stamp), 1);
    BatchOptions options = Options();
    options.expectedSource = &stamp;
    ASSERT_TRUE(SplitIntoParts(f.src.c_str(), f.ThreeParts(), options).outcome.Ok());
    ASSERT_TRUE(WriteFileBytes(f.src, MakeSource({2, 16}, 901).Bytes()));
    options.replaceExisting = true;
    EXPECT_EQ(SplitIntoParts(f.src.c_str(), f.ThreeParts(), options).outcome.result,
              WriteResult::SourceChanged);
}

}  // namespace
