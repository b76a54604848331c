// channels and interleave as a user runs them: a recorder's poly take into mono files named by
// its tracks with the timecode intact, and back byte for byte; --take, --name and the JSON
// summaries; ffprobe and libsndfile reading what was written; refusals that write nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "tests/cli/CliRunner.h"
#include "tests/cli/OtherReaders.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;
using nlohmann::json;

constexpr uint32_t kRate = 48000;
constexpr uint32_t kFrames = 4801;
constexpr uint64_t kTimeReference = 12ull * 3600 * kRate;  // 12:00:00

// A field recorder's take: bext before fmt, 24-bit extensible of four channels and no speakers,
// iXML naming its tracks (one name trying to leave the folder, one in a journal's form, one
// given twice), cue points after the samples.
Bytes PolyTake() {
    return RiffBuilder()
        .Chunk("bext", BextBody(kTimeReference))
        .FormatExtensible(1, 4, kRate, 24, 24, 0)
        .Chunk("iXML", IxmlTracksBody({"Boom", "../Lav", ".take.wav.mcjournal", "Boom"}))
        .DataFrames(kFrames, Samples::Seeded(11))
        .Chunk("cue ", CueBody({PointAt(1, 100), PointAt(2, 4000)}))
        .Bytes();
}

std::map<std::string, Bytes> Snapshot(const std::string& folder) {
    std::map<std::string, Bytes> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        files[entry.path().string()] =
            entry.is_regular_file() ? ReadFileBytes(entry.path().string()) : Bytes{};
    return files;
}

json InfoOf(const std::string& path) {
    const CliRun run = RunCli({"info", "--json", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return json::parse(run.out);
}

TEST(Channels, APolyTakeBecomesMonoFilesNamedByItsTracksAndComesBackByteForByte) {
    TempDir dir;
    const std::string take = dir.File("take.wav");
    ASSERT_TRUE(WriteFileBytes(take, PolyTake()));
    fs::create_directory(dir.File("mono"));
    const CliRun run = RunCli({"channels", take, "-o", dir.File("mono")});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Each name stays in the folder, visible and free of reserved forms; repeats are numbered.
    const std::vector<std::string> tracks = {"Boom", "___Lav", "_take.wav.mcjournal", "Boom-2"};
    std::string lines;
    std::vector<std::string> monos;
    for (size_t i = 0; i < tracks.size(); ++i) {
        monos.push_back(dir.File("mono/take-" + tracks[i] + ".wav"));
        lines += monos[i] + ": channel " + std::to_string(i + 1) + " (" + tracks[i] +
                 "), 4801 frames, 0:00.100, RIFF\n";
    }
    EXPECT_EQ(run.out, lines);
    EXPECT_EQ(Snapshot(dir.File("mono")).size(), 4u);
    const std::vector<std::string> ixmlNames = {"Boom", "../Lav", ".take.wav.mcjournal", "Boom"};
    for (size_t i = 0; i < monos.size(); ++i) {
        SCOPED_TRACE(monos[i]);
        const json info = InfoOf(monos[i]);
        EXPECT_EQ(info["format"]["channels"], 1);
        EXPECT_EQ(info["frames"], kFrames);
        EXPECT_EQ(info["bext"]["timeReference"], kTimeReference);
        EXPECT_EQ(info["ixml"]["tracks"], json::array({ixmlNames[i]}));
        EXPECT_EQ(info["cuePoints"].size(), 2u);
        EXPECT_EQ(FfprobeFrames(monos[i]), kFrames);
        EXPECT_EQ(SndfileFrames(monos[i]), kFrames);
    }
    const std::string back = dir.File("back.wav");
    std::vector<std::string> args = {"interleave"};
    args.insert(args.end(), monos.begin(), monos.end());
    args.insert(args.end(), {"-o", back});
    const CliRun again = RunCli(args);
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(again.out, back + ": 4 channels, 4801 frames, 0:00.100, RIFF\n");
    EXPECT_EQ(ReadFileBytes(back), PolyTake());
}

TEST(Channels, TakeListsNamesAndJson) {
    TempDir dir;
    const std::string mix = dir.File("mix.wav");
    RiffBuilder().FormatExtensible(3, 6, kRate, 32, 32, 0x3F).DataFrames(100).WriteTo(mix);
    const CliRun speakers = RunCli({"channels", mix, "--take", "L+R,C,lfe", "--json"});
    ASSERT_EQ(speakers.exitCode, 0) << speakers.err;
    const json summary = json::parse(speakers.out);
    EXPECT_EQ(summary["source"], mix);
    EXPECT_EQ(summary["verified"], true);
    struct File {
        std::string track;
        json channels;
        int mask;
    };
    const std::vector<File> files = {{"FL+FR", {1, 2}, 0x3}, {"FC", {3}, 0x4}, {"LFE", {4}, 0x8}};
    ASSERT_EQ(summary["files"].size(), files.size());
    for (size_t i = 0; i < files.size(); ++i) {
        const json& file = summary["files"][i];
        EXPECT_EQ(file["path"], dir.File("mix-" + files[i].track + ".wav"));
        EXPECT_EQ(file["channels"], files[i].channels);
        EXPECT_EQ(file["track"], files[i].track);
        EXPECT_EQ(file["frames"], 100);
        EXPECT_EQ(file["container"], "RIFF");
        EXPECT_EQ(InfoOf(file["path"])["format"]["channelMask"], files[i].mask);
    }
    const CliRun numbered =
        RunCli({"channels", mix, "--take", "1,5-6", "--name", "{stem}_{channel}.wav", "--quiet"});
    ASSERT_EQ(numbered.exitCode, 0) << numbered.err;
    EXPECT_EQ(numbered.out, "");
    for (const char* name : {"mix_1.wav", "mix_5.wav", "mix_6.wav"})
        EXPECT_EQ(SndfileFrames(dir.File(name)), 100) << name;
    const CliRun joined = RunCli({"interleave", dir.File("mix_5.wav"), dir.File("mix_6.wav"),
                                  dir.File("mix-FC.wav"), "-o", dir.File("back.wav"), "--json"});
    ASSERT_EQ(joined.exitCode, 0) << joined.err;
    EXPECT_EQ(json::parse(joined.out),
              json::parse("{\"sources\": [\"" + dir.File("mix_5.wav") + "\", \"" +
                          dir.File("mix_6.wav") + "\", \"" + dir.File("mix-FC.wav") +
                          "\"], \"path\": \"" + dir.File("back.wav") +
                          "\", \"channels\": 3, \"frames\": 100, \"seconds\": " +
                          json(100.0 / kRate).dump() + ", \"container\": \"RIFF\", "
                          "\"verified\": true}"));
    // BL, BR, FC: not in the rising order a mask says.
    EXPECT_EQ(InfoOf(dir.File("back.wav"))["format"]["channelMask"], 0);
}

TEST(Channels, RefusalsWriteNothing) {
    TempDir dir;
    const std::string take = dir.File("take.wav"), a16 = dir.File("a16.wav"),
                      b24 = dir.File("b24.wav"), r44 = dir.File("r44.wav"),
                      shorter = dir.File("short.wav"), adpcm = dir.File("adpcm.wav");
    WriteFileBytes(take, PolyTake());
    RiffBuilder().Format(1, 1, kRate, 16).DataFrames(10).WriteTo(a16);
    RiffBuilder().Format(1, 1, kRate, 24).DataFrames(10).WriteTo(b24);
    RiffBuilder().Format(1, 1, 44100, 16).DataFrames(10).WriteTo(r44);
    RiffBuilder().Format(1, 1, kRate, 16).DataFrames(9).WriteTo(shorter);
    RiffBuilder().FormatRaw({2, 1, kRate, kRate, 256, 4}).Data(Bytes(512, 1)).WriteTo(adpcm);
    WriteFileBytes(dir.File("take-Boom.wav"), {1});
    const std::string out = dir.File("out.wav");
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        std::string err;
    };
    const std::vector<Case> cases = {
        {{"channels", take, "--take", "9"}, 2, take + ": --take 9: the file has 4 channels"},
        {{"channels", take, "--take", "1;2"}, 2, "--take 1;2: \"1;2\" is not a channel"},
        {{"channels", take, "--take", "L"}, 2, "--take L: no channel of the file feeds"},
        {{"channels", take, "--name", "a/{track}.wav"}, 2, "--name is the file name only"},
        {{"channels", take, "--name", "{n}.wav"}, 2, "--name knows {stem}, {channel} and {track}"},
        {{"channels", take, "-o", dir.File("nowhere")}, 1, "is not a folder"},
        {{"channels", take, "--take", "2,4"}, 1, "take-Boom.wav: exists; --force replaces it"},
        {{"channels", take, "--take", "1", "--name", "take.wav"}, 1, "is a source of this run"},
        {{"channels", adpcm}, 1, "not PCM: ADPCM (tag 0x0002)"},
        {{"channels", dir.File("missing.wav")}, 1, "missing.wav"},
        {{"interleave", a16, b24, "-o", out}, 1,
         b24 + ": its sample format differs from " + a16 +
             "'s (24-bit integer, not 16-bit integer)"},
        {{"interleave", a16, r44, "-o", out}, 1,
         r44 + ": its rate differs from " + a16 + "'s (44100 Hz, not 48000 Hz)"},
        {{"interleave", a16, shorter, "-o", out}, 1,
         shorter + ": its length differs from " + a16 + "'s (9 frames, not 10)"},
        {{"interleave", a16, a16, "-o", a16}, 1, "is a source of this run"},
        {{"interleave", a16, b24}, 2, "-o is required"},
        {{"interleave", a16, "-o", take}, 1, "exists; --force replaces it"},
    };
    const std::map<std::string, Bytes> before = Snapshot(dir.Path());
    for (const Case& c : cases) {
        const CliRun run = RunCli(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[1] << " " << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(Snapshot(dir.Path()), before) << run.err;
    }
    // --force replaces a file whole.
    const CliRun forced = RunCli({"channels", take, "--take", "4", "--force", "--quiet"});
    ASSERT_EQ(forced.exitCode, 0) << forced.err;
    EXPECT_EQ(SndfileFrames(dir.File("take-Boom.wav")), kFrames);
}

}  // namespace
