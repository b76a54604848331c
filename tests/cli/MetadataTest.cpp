// The metadata fix-ups as a user gets them from split and join: a broadcast wave with markers,
// loops and a checksum, each output read field by field, every chunk the fix-ups do not name
// compared byte for byte, and libsndfile reading the cue points, loops and timecode back.
#include <gtest/gtest.h>
#include <sndfile.h>
#include <sys/statfs.h>

#include <algorithm>
#include <map>

#include "divide/SplitWriter.h"
#include "join/JoinWriter.h"
#include "meta/Md5Fixup.h"
#include "tests/cli/CliRunner.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"
#include "wave/WaveInfo.h"

namespace {

using Bytes = std::vector<uint8_t>;

constexpr uint32_t kRate = 1000;  // "1:00" is frame 60000
constexpr uint32_t kFrames = 90000;
constexpr uint32_t kCut = 60000;
constexpr uint64_t kTimeReference = (uint64_t{1} << 32) - 30000;  // part 2 passes 2^32

struct Chunks {
    std::vector<std::string> ids;  // in file order
    std::map<std::string, Bytes> bodies;  // the first of each id; LIST by its type ("LISTadtl")
    Bytes data;
};

std::string Key(const std::string& id, const Bytes& body) {
    return id == "LIST" && body.size() >= 4 ? id + std::string(body.begin(), body.begin() + 4)
                                            : id;
}

Chunks ReadChunks(const std::string& path) {
    WaveInfo info;
    EXPECT_EQ(ReadWaveInfo(path.c_str(), &info), WaveReadResult::Read) << path;
    const Bytes file = ReadFileBytes(path);
    Chunks chunks;
    for (const ChunkInfo& chunk : info.chunks) {
        const auto body = file.begin() + std::ptrdiff_t(chunk.offset + 8);
        Bytes bytes(body, body + std::ptrdiff_t(chunk.size));
        const std::string id(chunk.id, 4);
        if (id == "data") chunks.data = bytes;
        else chunks.bodies.try_emplace(Key(id, bytes), bytes);
        chunks.ids.push_back(Key(id, bytes));
    }
    return chunks;
}

Bytes Adtl() {
    return AdtlBody({Labl(1, "Intro"), Labl(2, "Verse"), Note(3, "Late"),
                     Ltxt(1, 55000, "Across the cut")});
}
const std::vector<Loop> kLoops{{1, 50000, 69999}, {2, 70000, 79999}, {3, 1000, 1999}};
const Bytes kInfo = {'I', 'N', 'F', 'O', 'I', 'N', 'A', 'M', 4, 0, 0, 0, 'H', 'a', 'l', 'l'};

// A broadcast wave; with `cuesFirst` its cue and adtl lie before the samples, so that their
// new sizes move the samples.
Bytes Source(bool cuesFirst) {
    RiffBuilder file;
    file.Chunk("JUNK", Bytes(28, 0)).Format(1, 2, kRate, 16);
    file.Chunk("bext", BextBody(kTimeReference)).Chunk("fact", FactBody(kFrames));
    file.Chunk("MD5 ", Bytes(16, 0xEE));
    const Bytes cue = CueBody({PointAt(1, 10000), PointAt(2, kCut), PointAt(3, 80000)});
    if (cuesFirst) file.Chunk("cue ", cue).Chunk("LIST", Adtl());
    file.Chunk("iXML", IxmlBody(kTimeReference)).DataFrames(kFrames, Samples::Seeded(7));
    if (!cuesFirst) file.Chunk("cue ", cue).Chunk("LIST", Adtl());
    file.Chunk("smpl", SmplBody(kLoops)).Chunk("LIST", kInfo);
    return file.Bytes();
}

// What one output must hold.
struct Expected {
    std::string file;
    uint64_t timeShift;                 // added to the source's TimeReference
    uint32_t first, end;                // the source's frames it holds
    std::vector<CueRecord> points;
    std::vector<AdtlEntry> entries;
    std::vector<Loop> loops;
    std::vector<std::string> reportLines;  // among the summary's lines
};

const Expected kPart1{"bwf-01.wav", 0, 0, kCut,
                      {PointAt(1, 10000)},
                      {{"labl", 1, 0, "Intro"}, {"ltxt", 1, 50000, "Across the cut"}},
                      {{3, 1000, 1999}},
                      {"fact samples 90000 → 60000", "cue: 1 of 3 points kept",
                       "smpl: 1 of 3 loops kept"}};
const Expected kPart2{"bwf-02.wav", kCut, kCut, kFrames,
                      {PointAt(2, 0), PointAt(3, 20000)},
                      {{"labl", 2, 0, "Verse"}, {"note", 3, 0, "Late"}},
                      {{2, 10000, 19999}},
                      {"bext TimeReference 4294937296 → 4294997296",
                       "fact samples 90000 → 30000", "iXML timestamp 4294937296 → 4294997296",
                       "cue: 2 of 3 points kept",
                       "adtl: 2 of 4 entries kept", "smpl: 1 of 3 loops kept"}};

// The output's chunk ids without the JUNK chunk that --align may put just before the data.
std::vector<std::string> WithoutAlignment(std::vector<std::string> ids) {
    const auto data = std::find(ids.begin(), ids.end(), "data");
    if (data != ids.begin() && data != ids.end() && data[-1] == "JUNK") ids.erase(data - 1);
    return ids;
}

// `report` is the command's output, null for the window, which prints none.
void ExpectFields(const Chunks& source, const std::string& path, const Expected& e,
                  const std::string* report, bool aligned = false) {
    SCOPED_TRACE(path);
    Chunks out = ReadChunks(path);
    if (aligned) out.ids = WithoutAlignment(out.ids);
    const Bytes& samples = source.data;
    EXPECT_EQ(out.data, Bytes(samples.begin() + e.first * 4, samples.begin() + e.end * 4));
    Bytes bext = out.bodies.at("bext");
    EXPECT_EQ(Get64(bext, 338), kTimeReference + e.timeShift);
    Set64(bext, 338, kTimeReference);
    EXPECT_EQ(bext, source.bodies.at("bext"));
    EXPECT_EQ(Get32(out.bodies.at("fact"), 0), e.end - e.first);
    Md5Stream md5;
    md5.Add(out.data.data(), out.data.size());
    const Md5Digest digest = md5.Finish();
    EXPECT_EQ(out.bodies.at("MD5 "), Bytes(digest.begin(), digest.end()));
    EXPECT_EQ(CueRecordsOf(out.bodies.at("cue ")), e.points);
    EXPECT_EQ(AdtlEntriesOf(out.bodies.at("LISTadtl")), e.entries);
    EXPECT_EQ(LoopsOf(out.bodies.at("smpl")), e.loops);
    EXPECT_EQ(out.bodies.at("iXML"), IxmlBody(kTimeReference + e.timeShift));
    for (const char* same : {"JUNK", "fmt ", "LISTINFO"})
        EXPECT_EQ(out.bodies.at(same), source.bodies.at(same)) << same;
    EXPECT_EQ(out.ids, source.ids);
    if (!report) return;
    for (const std::string& line : e.reportLines)
        EXPECT_NE(report->find(line), std::string::npos) << line << "\n" << *report;
    if (e.timeShift) {
        EXPECT_NE(report->find("MD5 eeee"), std::string::npos) << *report;
    }
}

// libsndfile's own reading of an output's markers, loops and timecode.
struct SndfileView {
    std::vector<uint32_t> cueFrames;
    std::vector<std::pair<uint32_t, uint32_t>> loops;
    uint64_t timeReference = 0;
    bool operator==(const SndfileView&) const = default;
};

SndfileView ReadBySndfile(const std::string& path) {
    SndfileView view;
    SF_INFO format{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &format);
    EXPECT_NE(file, nullptr) << path << ": " << sf_strerror(nullptr);
    if (!file) return view;
    SF_CUES cues{};
    if (sf_command(file, SFC_GET_CUE, &cues, sizeof cues) == SF_TRUE)
        for (uint32_t i = 0; i < cues.cue_count; ++i)
            view.cueFrames.push_back(cues.cue_points[i].sample_offset);
    SF_INSTRUMENT instrument{};
    if (sf_command(file, SFC_GET_INSTRUMENT, &instrument, sizeof instrument) == SF_TRUE)
        for (int i = 0; i < instrument.loop_count; ++i)
            view.loops.emplace_back(instrument.loops[i].start, instrument.loops[i].end);
    SF_BROADCAST_INFO bext{};
    if (sf_command(file, SFC_GET_BROADCAST_INFO, &bext, sizeof bext) == SF_TRUE)
        view.timeReference = uint64_t(bext.time_reference_high) << 32 | bext.time_reference_low;
    sf_close(file);
    return view;
}

// What libsndfile must read in an output of `e`, from what it reads in the source: the kept
// loops (kLoops' order) and points moved, the timecode moved on.
SndfileView Moved(const SndfileView& source, const Expected& e) {
    SndfileView view{{}, {}, source.timeReference + e.timeShift};
    for (const CueRecord& point : e.points) view.cueFrames.push_back(point.sampleOffset);
    for (const Loop& loop : e.loops) {
        const size_t i = size_t(std::find_if(kLoops.begin(), kLoops.end(),
                                             [&](const Loop& l) { return l.id == loop.id; }) -
                                kLoops.begin());
        view.loops.emplace_back(source.loops.at(i).first - e.first,
                                source.loops.at(i).second - e.first);
    }
    return view;
}

uint64_t DataOffsetOf(const std::string& path) {
    WaveInfo info;
    EXPECT_EQ(ReadWaveInfo(path.c_str(), &info), WaveReadResult::Read) << path;
    return info.dataOffset;
}

uint64_t BlockBytesAt(const std::string& folder) {
    struct statfs fs {};
    return statfs(folder.c_str(), &fs) == 0 ? uint64_t(fs.f_bsize) : 0;
}

// With --align, the fixed chunks are the same and a JUNK chunk before the data puts each part's
// samples at their offset within a block in the source.
TEST(Metadata, EachPartOfASplitTellsItsOwnTimeMarkersLoopsAndChecksum) {
    for (const bool align : {false, true}) {
        for (const bool cuesFirst : {false, true}) {
            SCOPED_TRACE(cuesFirst ? "cue before the samples" : "cue after the samples");
            SCOPED_TRACE(align ? "aligned" : "as laid out");
            TempDir dir;
            WriteFileBytes(dir.File("bwf.wav"), Source(cuesFirst));
            const Chunks source = ReadChunks(dir.File("bwf.wav"));
            std::vector<std::string> args{"split", "--at", "1:00", "bwf.wav"};
            if (align) args.push_back("--align");
            const CliRun run = RunCli(args, dir.Path());
            ASSERT_EQ(run.exitCode, 0) << run.err;
            const SndfileView bySndfile = ReadBySndfile(dir.File("bwf.wav"));
            const uint64_t block = BlockBytesAt(dir.Path());
            const uint64_t sourceAt = DataOffsetOf(dir.File("bwf.wav"));
            for (const Expected& part : {kPart1, kPart2}) {
                ExpectFields(source, dir.File(part.file), part, &run.out, align);
                EXPECT_EQ(ReadBySndfile(dir.File(part.file)), Moved(bySndfile, part)) << part.file;
                if (align) {
                    EXPECT_EQ(DataOffsetOf(dir.File(part.file)) % block,
                              (sourceAt + part.first * 4) % block)
                        << part.file;
                }
            }
            EXPECT_EQ(run.out.find("iXML timecode"), std::string::npos) << run.out;
            EXPECT_EQ(run.out.find("not aligned"), std::string::npos) << run.out;
        }
    }
}

TEST(Metadata, VerbatimWritesByteCopies) {
    TempDir dir;
    const Bytes bytes = Source(false);
    WriteFileBytes(dir.File("bwf.wav"), bytes);
    const CliRun run = RunCli({"split", "--at", "1:00", "--verbatim", "--json", "bwf.wav"},
                              dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const Chunks source = ReadChunks(dir.File("bwf.wav"));
    const Chunks part = ReadChunks(dir.File("bwf-02.wav"));
    EXPECT_EQ(part.bodies, source.bodies);
    EXPECT_NE(run.out.find("\"patches\":[]"), std::string::npos) << run.out;
}

// A join of three files reports each value once, from the first file's to the result's, and
// names the file each added point came from.
TEST(Metadata, AJoinOfThreeReportsEachValueFromFirstToLast) {
    TempDir dir;
    WriteFileBytes(dir.File("bwf.wav"), Source(false));
    ASSERT_EQ(RunCli({"split", "--at", "0:30,1:00", "bwf.wav"}, dir.Path()).exitCode, 0);
    const CliRun run = RunCli(
        {"join", "bwf-01.wav", "bwf-02.wav", "bwf-03.wav", "-o", "joined.wav"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("fact samples 30000 → 90000\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("fact samples 60000"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("cue: 3 of 3 points kept, 2 from file 3"), std::string::npos)
        << run.out;
    EXPECT_EQ(CueRecordsOf(ReadChunks(dir.File("joined.wav")).bodies.at("cue ")),
              (std::vector<CueRecord>{PointAt(1, 10000), PointAt(2, kCut), PointAt(3, 80000)}));
}

TEST(Metadata, AJoinKeepsTheFirstTimecodeAndAddsTheOtherMarkers) {
    TempDir dir;
    WriteFileBytes(dir.File("bwf.wav"), Source(false));
    ASSERT_EQ(RunCli({"split", "--at", "1:00", "bwf.wav"}, dir.Path()).exitCode, 0);
    const Chunks source = ReadChunks(dir.File("bwf.wav"));
    struct JoinCase {
        std::vector<std::string> files;
        Expected result;
    };
    const JoinCase cases[] = {
        {{"bwf-01.wav", "bwf-02.wav"},
         {"joined.wav", 0, 0, kFrames,
          {PointAt(1, 10000), PointAt(2, kCut), PointAt(3, 80000)},
          {{"labl", 1, 0, "Intro"}, {"ltxt", 1, 50000, "Across the cut"},
           {"labl", 2, 0, "Verse"}, {"note", 3, 0, "Late"}},
          {{3, 1000, 1999}},
          {"fact samples 60000 → 90000", "cue: 3 of 3 points kept, 2 from the second file"}}},
    };
    for (const JoinCase& c : cases) {
        std::vector<std::string> args{"join"};
        args.insert(args.end(), c.files.begin(), c.files.end());
        args.insert(args.end(), {"-o", c.result.file});
        const CliRun run = RunCli(args, dir.Path());
        ASSERT_EQ(run.exitCode, 0) << run.err;
        ExpectFields(source, dir.File(c.result.file), c.result, &run.out);
    }
}

}  // namespace

namespace {

// In place, the fix-ups give the very bytes of new files, as long as every chunk before the
// samples keeps its size; one that would not is refused before anything changes.
TEST(Metadata, InPlaceWritesWhatNewFilesHoldOrRefusesAMovedHeader) {
    TempDir fresh, inPlace;
    for (const TempDir* dir : {&fresh, &inPlace})
        WriteFileBytes(dir->File("bwf.wav"), Source(false));
    ASSERT_EQ(RunCli({"split", "--at", "1:00", "bwf.wav"}, fresh.Path()).exitCode, 0);
    CliRun run =
        RunCli({"split", "--at", "1:00", "--in-place", "--force", "bwf.wav"}, inPlace.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("cue: 1 of 3 points kept"), std::string::npos) << run.out;
    EXPECT_EQ(ReadFileBytes(inPlace.File("bwf.wav")), ReadFileBytes(fresh.File("bwf-01.wav")));
    EXPECT_EQ(ReadFileBytes(inPlace.File("bwf-02.wav")), ReadFileBytes(fresh.File("bwf-02.wav")));

    ASSERT_EQ(RunCli({"join", "bwf-01.wav", "bwf-02.wav", "-o", "joined.wav"}, fresh.Path())
                  .exitCode,
              0);
    run = RunCli({"join", "--in-place", "bwf-01.wav", "bwf-02.wav"}, fresh.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadFileBytes(fresh.File("bwf-01.wav")), ReadFileBytes(fresh.File("joined.wav")));

    // With the cue points before the samples, their new count would move the samples.
    TempDir cuesFirst;
    const Bytes source = Source(true);
    WriteFileBytes(cuesFirst.File("bwf.wav"), source);
    ASSERT_EQ(RunCli({"split", "--at", "1:00", "bwf.wav"}, cuesFirst.Path()).exitCode, 0);
    const Bytes first = ReadFileBytes(cuesFirst.File("bwf-01.wav"));
    const std::vector<std::string> refused[] = {
        {"split", "--at", "1:00", "--in-place", "--force", "bwf.wav"},
        {"join", "--in-place", "bwf-01.wav", "bwf-02.wav"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args.front());
        run = RunCli(args, cuesFirst.Path());
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_NE(run.err.find("write new files"), std::string::npos) << run.err;
        EXPECT_EQ(ReadFileBytes(cuesFirst.File("bwf.wav")), source);
        EXPECT_EQ(ReadFileBytes(cuesFirst.File("bwf-01.wav")), first);
    }
    // --verbatim changes the file in place as before.
    run = RunCli({"join", "--in-place", "--verbatim", "bwf-01.wav", "bwf-02.wav"},
                 cuesFirst.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ReadChunks(cuesFirst.File("bwf-01.wav")).data,
              ReadChunks(cuesFirst.File("bwf.wav")).data);
}

}  // namespace

namespace {

// The window's divide of `source` at `point` into `first` and `second` (the source's own path
// for `first` in overwrite mode), with the fix-ups on unless `verbatim`.
WriteOutcome DivideInWindow(const std::string& source, uint32_t point, uint32_t end,
                            const std::string& first, const std::string& second, bool overwrite,
                            bool verbatim = false) {
    char a[kPathBufferBytes] = {}, b[kPathBufferBytes] = {};
    first.copy(a, kMaxPathChars);
    second.copy(b, kMaxPathChars);
    SplitOutput outputs[2] = {{0, point, a, 0}, {point, end, b, 0}};
    return SplitWaveChecked(nullptr, source.c_str(), outputs, 2, overwrite, nullptr, !verbatim);
}

// The window's divide and join make the same fields true as the command line, in both of their
// modes: timecode, sample count, checksum, markers and loops.
TEST(Metadata, TheWindowsDivideAndJoinTellTheirOwnTimeMarkersLoopsAndChecksum) {
    for (const bool overwrite : {false, true}) {
        SCOPED_TRACE(overwrite ? "overwrite" : "new files");
        TempDir dir;
        WriteFileBytes(dir.File("bwf.wav"), Source(false));
        const Chunks source = ReadChunks(dir.File("bwf.wav"));
        const std::string first = dir.File(overwrite ? "bwf.wav" : kPart1.file);
        ASSERT_TRUE(DivideInWindow(dir.File("bwf.wav"), kCut, kFrames, first,
                                   dir.File(kPart2.file), overwrite)
                        .Ok());
        ExpectFields(source, first, kPart1, nullptr);
        ExpectFields(source, dir.File(kPart2.file), kPart2, nullptr);

        Expected joined{"joined.wav", 0, 0, kFrames,
                        {PointAt(1, 10000), PointAt(2, kCut), PointAt(3, 80000)},
                        {{"labl", 1, 0, "Intro"}, {"ltxt", 1, 50000, "Across the cut"},
                         {"labl", 2, 0, "Verse"}, {"note", 3, 0, "Late"}},
                        {{3, 1000, 1999}},
                        {}};
        const std::string output = overwrite ? first : dir.File(joined.file);
        ASSERT_TRUE(JoinWaveChecked(nullptr, output.c_str(), first.c_str(),
                                    dir.File(kPart2.file).c_str(), overwrite, nullptr, true)
                        .Ok());
        ExpectFields(source, output, joined, nullptr);
    }
}

// A file as SoX writes floating-point samples: a fact chunk after fmt, which each half of a
// divide and the join of the halves in the other order must count true; with "keep metadata as
// it is" the halves keep the source's count.
TEST(Metadata, TheWindowKeepsASoxFactChunkTrue) {
    constexpr uint32_t kSoxFrames = 8640, kSoxCut = 8436;
    TempDir dir;
    const Bytes file = RiffBuilder()
                           .Format(3, 1, 48000, 32, 18)
                           .Chunk("fact", FactBody(kSoxFrames))
                           .DataFrames(kSoxFrames, Samples::Seeded(3))
                           .Bytes();
    WriteFileBytes(dir.File("sox.wav"), file);
    const auto factOf = [&](const char* name) {
        return Get32(ReadChunks(dir.File(name)).bodies.at("fact"), 0);
    };
    for (const bool verbatim : {true, false}) {
        SCOPED_TRACE(verbatim ? "kept as it is" : "made true");
        ASSERT_TRUE(DivideInWindow(dir.File("sox.wav"), kSoxCut, kSoxFrames, dir.File("a.wav"),
                                   dir.File("b.wav"), false, verbatim)
                        .Ok());
        EXPECT_EQ(factOf("a.wav"), verbatim ? kSoxFrames : kSoxCut);
        EXPECT_EQ(factOf("b.wav"), verbatim ? kSoxFrames : kSoxFrames - kSoxCut);
    }
    ASSERT_TRUE(JoinWaveChecked(nullptr, dir.File("ab.wav").c_str(), dir.File("b.wav").c_str(),
                                dir.File("a.wav").c_str(), false, nullptr, true)
                    .Ok());
    EXPECT_EQ(factOf("ab.wav"), kSoxFrames);
}

// Where no chunk tells where things are in the samples, the window's fix-ups change nothing:
// the parts and the join are the byte copies the window has always written.
TEST(Metadata, TheWindowWritesByteCopiesOfFilesWithoutSuchChunks) {
    const Bytes info = {'I', 'N', 'F', 'O', 'I', 'C', 'M', 'T', 2, 0, 0, 0, 'o', 'k'};
    const Bytes files[] = {
        RiffBuilder().Format(1, 2, kRate, 16).DataFrames(3000, Samples::Seeded(4)).Bytes(),
        RiffBuilder().Chunk("JUNK", Bytes(28, 0)).Format(1, 1, kRate, 8)
            .DataFrames(2999, Samples::Seeded(5)).Chunk("LIST", info).Bytes(),
    };
    for (const Bytes& file : files) {
        TempDir fixed, copied;
        for (const TempDir* dir : {&fixed, &copied}) {
            WriteFileBytes(dir->File("src.wav"), file);
            ASSERT_TRUE(DivideInWindow(dir->File("src.wav"), 1234, 2999, dir->File("a.wav"),
                                       dir->File("b.wav"), false, dir == &copied)
                            .Ok());
            ASSERT_TRUE(JoinWaveChecked(nullptr, dir->File("ab.wav").c_str(),
                                        dir->File("a.wav").c_str(), dir->File("b.wav").c_str(),
                                        false, nullptr, dir == &fixed)
                            .Ok());
        }
        for (const char* name : {"a.wav", "b.wav", "ab.wav"})
            EXPECT_EQ(ReadFileBytes(fixed.File(name)), ReadFileBytes(copied.File(name))) << name;
    }
}

}  // namespace
