// repair as a user runs it: each damage a recorder or a cut copy leaves, mended to a copy and in
// place, byte for byte, and read back by sox, ffprobe and libsndfile; the move to RF64 past
// 4 GiB on sparse files; and a kill at every write, sync and cut of an in-place repair.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "tests/cli/CliRunner.h"
#include "tests/cli/OtherReaders.h"
#include "tests/support/RiffBuilder.h"
#include "wave/WaveInfo.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

struct Damage {
    const char* name;
    Bytes damaged;
    Bytes repaired;
    uint64_t frames;
    const char* container = "RIFF";
};

// A recorder's header: a JUNK it reserved, the format, a LIST, then the samples.
RiffBuilder Recorder(uint16_t channels, uint16_t bits) {
    return RiffBuilder()
        .Chunk("JUNK", Bytes(28, 0))
        .Format(1, channels, 1000, bits)
        .Chunk("LIST", {'I', 'N', 'F', 'O'});
}

// A recorder writing RF64 (or BW64) from the start: ds64 first, its sizes `ds64` until the
// recording is finished, the 32-bit fields saying "look in ds64".
RiffBuilder WideRecorder(const char* magic, const Ds64Fields& ds64 = {}) {
    return RiffBuilder()
        .Magic(magic)
        .RiffSizeField(0xFFFFFFFF)
        .Ds64(ds64)
        .Format(1, 2, 1000, 16)
        .Chunk("LIST", {'I', 'N', 'F', 'O'})
        .DataSizeField(0xFFFFFFFF);
}

const Ds64Fields kNeverUpdated{.riffSize = 0, .dataSize = 0, .sampleCount = 0};

Bytes WithoutLastByte(Bytes bytes) {
    bytes.pop_back();
    return bytes;
}

std::vector<Damage> Damages() {
    const Bytes stereo = Recorder(2, 16).DataFrames(100).Bytes();
    return {
        {"size unset, a partial frame at the end",
         Recorder(2, 16).DataSizeField(0xFFFFFFFF).DataFrames(100).Raw({1, 2}).Bytes(), stereo,
         100},
        {"size 0", Recorder(2, 16).DataSizeField(0).DataFrames(100).Bytes(), stereo, 100},
        {"size past the end, a partial frame",
         Recorder(2, 16).DataSizeField(100000).DataFrames(100).Raw({9}).Bytes(), stereo, 100},
        // 99 sample bytes, then what the recorder left of frame 34: the pad byte takes its place.
        {"odd data over a partial frame",
         Recorder(1, 24).DataSizeField(0xFFFFFFFF).DataFrames(33).Raw({7}).Bytes(),
         Recorder(1, 24).DataFrames(33).Bytes(), 33},
        {"odd data without a pad byte",
         WithoutLastByte(Recorder(1, 8).DataSizeField(0).DataFrames(101).Bytes()),
         Recorder(1, 8).DataFrames(101).Bytes(), 101},
        {"RF64 whose ds64 was never updated, a partial frame",
         WideRecorder("RF64", kNeverUpdated).DataFrames(100).Raw({1, 2}).Bytes(),
         WideRecorder("RF64").DataFrames(100).Bytes(), 100, "RF64"},
        {"BW64 whose ds64 fell behind",
         WideRecorder("BW64", {.riffSize = 100, .dataSize = 40, .sampleCount = 10})
             .DataFrames(100).Bytes(),
         WideRecorder("BW64").DataFrames(100).Bytes(), 100, "BW64"},
    };
}

// sox reads every sample of an RF64 file to count them: a minute for the large ones, so those
// are left to the other two.
void ExpectOthersRead(const std::string& path, uint64_t frames, const std::string& what,
                      bool withSox = true) {
    if (withSox) {
        EXPECT_EQ(SoxFrames(path), int64_t(frames)) << what << ": sox";
    }
    EXPECT_EQ(FfprobeFrames(path), int64_t(frames)) << what << ": ffprobe";
    EXPECT_EQ(SndfileFrames(path), int64_t(frames)) << what << ": libsndfile";
}

TEST(Repair, MendsEachDamageToACopyAndInPlace) {
    for (const Damage& d : Damages()) {
        for (const bool inPlace : {false, true}) {
            TempDir dir;
            const std::string source = dir.File("take.wav"), output = dir.File("fixed.wav");
            WriteFileBytes(source, d.damaged);
            const std::string result = inPlace ? source : output;
            const CliRun run = RunCli(inPlace ? std::vector<std::string>{"repair", "take.wav",
                                                                         "--in-place"}
                                              : std::vector<std::string>{"repair", "take.wav",
                                                                         "-o", "fixed.wav"},
                                      dir.Path());
            const std::string what = std::string(d.name) + (inPlace ? ", in place" : ", -o");
            ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.err;
            EXPECT_EQ(run.out, (inPlace ? "take.wav" : "fixed.wav") + std::string(": ") +
                                   std::to_string(d.frames) + " frames, " + d.container +
                                   "\n")
                << what;
            EXPECT_EQ(ReadFileBytes(result), d.repaired) << what;
            if (!inPlace) {
                EXPECT_EQ(ReadFileBytes(source), d.damaged) << what;
            }
            // Of the three, only ffprobe reads BW64.
            if (std::string_view(d.container) == "BW64") {
                EXPECT_EQ(FfprobeFrames(result), int64_t(d.frames)) << what << ": ffprobe";
            } else {
                ExpectOthersRead(result, d.frames, what);
            }
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), inPlace ? 1 : 2)
                << what << ": a temporary file was left";
        }
    }
}

// A sound file is left alone in place, and with -o written as it is, so that
// `repair X -o Y && use Y` works whatever X was.
TEST(Repair, LeavesASoundFileAloneOrCopiesItAsItIs) {
    TempDir dir;
    const Bytes sound = Recorder(2, 16).DataFrames(10).Chunk("LIST", {'a', 'd', 't', 'l'}).Bytes();
    WriteFileBytes(dir.File("take.wav"), sound);
    CliRun run = RunCli({"repair", "take.wav", "--in-place"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "take.wav: nothing to repair\n");
    EXPECT_EQ(ReadFileBytes(dir.File("take.wav")), sound);

    run = RunCli({"repair", "take.wav", "-o", "fixed.wav"}, dir.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "fixed.wav: 10 frames, RIFF; nothing needed mending, copied as it is\n");
    EXPECT_EQ(ReadFileBytes(dir.File("fixed.wav")), sound);
    EXPECT_EQ(ReadFileBytes(dir.File("take.wav")), sound);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), {}), 2) << "a temporary was left";

    // An existing output still needs --force.
    run = RunCli({"repair", "take.wav", "-o", "fixed.wav"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("fixed.wav: exists"), std::string::npos) << run.err;
}

// A stream of 1.2 billion stereo 16-bit frames (4.8 GB) left with its sizes unset, as a sparse
// file: only the header is ever written.
constexpr uint64_t kLargeFrames = 1200000000;

void WriteLargeUnfinished(const std::string& path, bool junk) {
    RiffBuilder header;
    if (junk) header.Chunk("JUNK", Bytes(28, 0));
    const Bytes bytes = header.Format(1, 2, 48000, 16)
                            .RiffSizeField(0xFFFFFFFF)
                            .DataSizeField(0xFFFFFFFF)
                            .Data({})
                            .Bytes();
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    fs::resize_file(path, bytes.size() + kLargeFrames * 4 + 3);  // and a partial frame
}

// What the repair of that stream must give: RF64 with the 64-bit sizes in ds64.
Bytes LargeRepairedHeader() {
    const uint64_t dataOffset = 12 + 36 + 24 + 8;
    return RiffBuilder()
        .Magic("RF64")
        .RiffSizeField(0xFFFFFFFF)
        .Ds64({.riffSize = dataOffset + kLargeFrames * 4 - 8,
               .dataSize = kLargeFrames * 4,
               .sampleCount = kLargeFrames})
        .Format(1, 2, 48000, 16)
        .SizedChunk("data", 0xFFFFFFFF, {})
        .Bytes();
}

Bytes Head(const std::string& path, size_t bytes) {
    Bytes all(bytes);
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return {};
    all.resize(std::fread(all.data(), 1, bytes, file));
    std::fclose(file);
    return all;
}

TEST(Repair, PassesToRf64Past4GiB) {
    TempDir dir;
    const std::string junk = dir.File("junk.wav"), bare = dir.File("bare.wav");
    WriteLargeUnfinished(junk, true);
    WriteLargeUnfinished(bare, false);
    const Bytes expected = LargeRepairedHeader();

    // The recorder's JUNK becomes the ds64 in place: no byte moves.
    CliRun run = RunCli({"repair", "junk.wav", "--in-place"}, dir.Path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "junk.wav: 1200000000 frames, RF64\n");
    EXPECT_EQ(Head(junk, expected.size()), expected);
    EXPECT_EQ(fs::file_size(junk), expected.size() + kLargeFrames * 4);
    ExpectOthersRead(junk, kLargeFrames, "RF64 from a JUNK", false);

    // Without one every byte would move: refused in place, pointing to -o, the file untouched.
    const Bytes bareHead = Head(bare, 64);
    const uint64_t bareSize = fs::file_size(bare);
    run = RunCli({"repair", "bare.wav", "--in-place"}, dir.Path());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(std::regex_match(run.err, std::regex("marrowcleft-cli: bare.wav: .*-o\n")))
        << run.err;
    EXPECT_EQ(Head(bare, 64), bareHead);
    EXPECT_EQ(fs::file_size(bare), bareSize);
}

// After a kill the file reads as a wave file (damaged or mended), and the same repair, run again,
// gives exactly what an uninterrupted one gives, with no journal left.
void KillEverywhere(const std::string& name, const std::function<void(const std::string&)>& make,
                    const std::function<void(const std::string&)>& expectRepaired) {
    for (const char* call : {"pwrite64", "fsync", "ftruncate", "unlink"}) {
        bool killed = true;
        for (int nth = 1; killed; ++nth) {
            TempDir dir;
            const std::string path = dir.File("take.wav");
            make(path);
            CliRun run;
            killed = RunCliKilledAt({"repair", "take.wav", "--in-place"}, call, nth, dir.Path(),
                                    &run);
            const std::string what = name + ", killed at " + call + " " + std::to_string(nth);
            WaveInfo info;
            ASSERT_EQ(ReadWaveInfo(path.c_str(), &info), WaveReadResult::Read) << what;
            if (killed) {
                run = RunCli({"repair", "take.wav", "--in-place"}, dir.Path());
                ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.err;
            } else {
                ASSERT_EQ(run.exitCode, 0) << what << "\n" << run.err;
            }
            expectRepaired(path);
            EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
                << what << ": more than the file is left";
            ASSERT_LT(nth, 20) << what << ": never ran to its end";
        }
    }
}

TEST(Repair, InPlaceSurvivesAKillAnywhere) {
    const Damage d = Damages()[0];
    KillEverywhere(
        "small", [&](const std::string& path) { WriteFileBytes(path, d.damaged); },
        [&](const std::string& path) { EXPECT_EQ(ReadFileBytes(path), d.repaired); });
    // Sizes more than a page apart: written under a journal.
    const Bytes listed =
        Recorder(2, 16).Chunk("LIST", Bytes(5000, 'i')).DataSizeField(0).DataFrames(100).Bytes();
    const Bytes mended = Recorder(2, 16).Chunk("LIST", Bytes(5000, 'i')).DataFrames(100).Bytes();
    KillEverywhere(
        "sizes a page apart", [&](const std::string& path) { WriteFileBytes(path, listed); },
        [&](const std::string& path) { EXPECT_EQ(ReadFileBytes(path), mended); });
    const Bytes header = LargeRepairedHeader();
    KillEverywhere(
        "past 4 GiB", [](const std::string& path) { WriteLargeUnfinished(path, true); },
        [&](const std::string& path) {
            EXPECT_EQ(Head(path, header.size()), header);
            EXPECT_EQ(fs::file_size(path), header.size() + kLargeFrames * 4);
        });
}

}  // namespace
