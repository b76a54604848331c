// info read back with nlohmann-json: every key, from files the builder makes (sound, damaged,
// extensible) and from files sox and ffmpeg write.
#include <gtest/gtest.h>
#include <md5.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/CliRunner.h"
#include "platform/File.h"
#include "tests/support/MetaChunks.h"
#include "tests/support/RiffBuilder.h"

namespace {

using nlohmann::json;

std::vector<json> InfoLines(const std::vector<std::string>& args, int expectedExit = 0) {
    std::vector<std::string> all{"info", "--json"};
    all.insert(all.end(), args.begin(), args.end());
    const CliRun run = RunCli(all);
    EXPECT_EQ(run.exitCode, expectedExit) << run.err;
    std::vector<json> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);)
        lines.push_back(json::parse(line));
    return lines;
}

std::string Md5Hex(const std::vector<uint8_t>& bytes) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.data(), bytes.size());
    char hex[MD5_DIGEST_STRING_LENGTH];
    return MD5End(&context, hex);
}

TEST(Info, JsonHoldsEveryKeyOfASoundFile) {
    TempDir dir;
    const std::string path = dir.File("Stereo16WithListAndOddTail.wav");
    RiffBuilder builder;
    builder.Format(1, 2, 44100, 16)
        .Chunk("LIST", {'I', 'N', 'F', 'O'})
        .DataFrames(1000)
        .Chunk("junk", {1, 2, 3});
    builder.WriteTo(path);
    const std::vector<json> lines = InfoLines({"--md5", path});
    ASSERT_EQ(lines.size(), 1u);
    const json expected = {{"path", path},
                           {"container", "RIFF"},
                           {"fileSize", 12 + 24 + 12 + 8 + 4000 + 12},
                           {"format",
                            {{"tag", 1},
                             {"tagName", "PCM"},
                             {"channels", 2},
                             {"rate", 44100},
                             {"bitsPerSample", 16},
                             {"validBits", 16},
                             {"blockAlign", 4},
                             {"bytesPerSecond", 176400},
                             {"channelMask", nullptr},
                             {"subFormat", nullptr}}},
                           {"dataOffset", 56},
                           {"dataSize", 4000},
                           {"frames", 1000},
                           {"seconds", 1000.0 / 44100},
                           {"chunks",
                            {{{"id", "fmt "}, {"offset", 12}, {"size", 16}},
                             {{"id", "LIST"}, {"offset", 36}, {"size", 4}},
                             {{"id", "data"}, {"offset", 48}, {"size", 4000}},
                             {{"id", "junk"}, {"offset", 4056}, {"size", 3}}}},
                           {"playable", true},
                           {"notPlayable", nullptr},
                           {"damage", nullptr},
                           {"journal", nullptr},
                           {"md5", Md5Hex(builder.DataBytes())}};
    EXPECT_EQ(lines[0], expected);
    EXPECT_FALSE(InfoLines({path})[0].contains("md5"));
}

// An extensible fmt of 40 bytes with a channel mask and fewer valid bits than stored.
std::vector<uint8_t> ExtensibleBody(uint16_t channels, uint32_t rate, uint16_t bits,
                                    uint16_t validBits, uint32_t mask) {
    const uint16_t block = uint16_t(channels * bits / 8);
    std::vector<uint8_t> body;
    auto put = [&body](uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            body.push_back(uint8_t(value >> (8 * i)));
    };
    put(0xFFFE, 2), put(channels, 2), put(rate, 4), put(rate * block, 4), put(block, 2);
    put(bits, 2), put(22, 2), put(validBits, 2), put(mask, 4);
    for (uint8_t b : {0x03, 0x00, 0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xaa, 0x00,
                      0x38, 0x9b, 0x71})
        body.push_back(b);
    return body;
}

// A compressed file's blocks are not frames: its frames are unknown (null).
TEST(Info, FormatsAndWhatTheWindowPlays) {
    struct Case {
        const char* name;
        RiffBuilder builder;
        const char* tagName;
        json notPlayable, validBits, channelMask, subFormat;
    };
    // SciPy's 3ch-5S-24bit-inconsistent.wav: a block align of 4 where 3 × 3 bytes are needed.
    const WaveFormat inconsistent{1, 3, 8000, 8000 * 4, 4, 24};
    Case cases[] = {
        {"mono8", RiffBuilder().Format(1, 1, 8000, 8), "PCM", nullptr, 8, nullptr, nullptr},
        {"stereo24", RiffBuilder().Format(1, 2, 48000, 24), "PCM", nullptr, 24, nullptr, nullptr},
        {"six16", RiffBuilder().Format(1, 6, 48000, 16), "PCM", nullptr, 16, nullptr, nullptr},
        {"float32", RiffBuilder().Format(3, 2, 48000, 32, 18), "IEEE float", nullptr, 32, nullptr,
         nullptr},
        {"alaw", RiffBuilder().Format(6, 1, 8000, 8, 18), "A-law", "compressed", 8, nullptr,
         nullptr},
        {"ima", RiffBuilder().FormatRaw(WaveFormat{0x11, 1, 44100, 22311, 48, 4}, 20),
         "IMA ADPCM", "compressed", 4, nullptr, nullptr},
        {"mpeg", RiffBuilder().FormatRaw(WaveFormat{0x50, 2, 44100, 16000, 1, 0}, 22), "MPEG",
         "compressed", 0, nullptr, nullptr},
        {"ext16", RiffBuilder().Format(0xFFFE, 2, 44100, 16, 40), "extensible", nullptr, 16, 0,
         "00000001-0000-0010-8000-00aa00389b71"},
        {"ext24in32", RiffBuilder().Chunk("fmt ", ExtensibleBody(4, 96000, 32, 24, 0x33)),
         "extensible", "24 valid bits in 32-bit samples", 24, 0x33,
         "00000003-0000-0010-8000-00aa00389b71"},
        {"int40", RiffBuilder().Format(1, 1, 8000, 40), "PCM", "40-bit integer samples", 40,
         nullptr, nullptr},
        {"inconsistent", RiffBuilder().FormatRaw(inconsistent), "PCM",
         "block align 4 where 9 is needed", 24, nullptr, nullptr},
    };
    TempDir dir;
    for (Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".wav");
        c.builder.Data(std::vector<uint8_t>(96, 0)).WriteTo(path);
        const std::vector<json> lines = InfoLines({path});
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const json& format = lines[0]["format"];
        EXPECT_EQ(format["tagName"], c.tagName) << c.name;
        EXPECT_EQ(lines[0]["playable"], c.notPlayable.is_null()) << c.name;
        EXPECT_EQ(lines[0]["notPlayable"], c.notPlayable) << c.name;
        EXPECT_EQ(format["validBits"], c.validBits) << c.name;
        EXPECT_EQ(format["channelMask"], c.channelMask) << c.name;
        EXPECT_EQ(format["subFormat"], c.subFormat) << c.name;
        if (c.notPlayable == "compressed") {
            EXPECT_EQ(lines[0]["frames"], nullptr) << c.name;
            EXPECT_EQ(lines[0]["seconds"], nullptr) << c.name;
        } else {
            EXPECT_EQ(lines[0]["frames"], 96 / format["blockAlign"].get<int>()) << c.name;
        }
        const std::string text = RunCli({"info", path}).out;
        EXPECT_NE(text.find(c.notPlayable.is_null() ? "  playable   yes"
                                                    : "  playable   no: " +
                                                          c.notPlayable.get<std::string>()),
                  std::string::npos)
            << text;
    }
}

// 250 frames and half a frame, as a recorder cut off mid-frame leaves them, under a header
// that says `sizeField` (0xFFFFFFFF: look in ds64, for RF64 and BW64).
RiffBuilder Unfinished(const char* magic, uint32_t sizeField) {
    RiffBuilder file;
    if (std::string_view(magic) != "RIFF")
        file.Magic(magic).RiffSizeField(0xFFFFFFFF).Ds64(
            {.riffSize = 0, .dataSize = 0, .sampleCount = 0});
    file.Format(1, 2, 44100, 16).DataSizeField(sizeField).Data(std::vector<uint8_t>(1002, 7));
    return file;
}

TEST(Info, DamageIsNamedAndFramesCountWhatIsThere) {
    struct Case {
        const char* name;
        RiffBuilder file;
        const char* damageWords;
    };
    const Case cases[] = {
        {"zero", Unfinished("RIFF", 0), "is 0"},
        {"unset", Unfinished("RIFF", 0xFFFFFFFF), "0xFFFFFFFF"},
        {"pastEnd", Unfinished("RIFF", 10000), "claims 10000 bytes"},
        {"rf64 crashed", Unfinished("RF64", 0xFFFFFFFF), "ds64 gives the data 0 bytes"},
        {"bw64 crashed", Unfinished("BW64", 0xFFFFFFFF), "never finished"},
        {"block align", RiffBuilder().FormatRaw(WaveFormat{1, 3, 8000, 32000, 4, 24})
                            .Data(std::vector<uint8_t>(1002, 7)),
         "its block align is 4 where 3 channels of 24-bit samples need 9"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".wav");
        c.file.WriteTo(path);
        const std::vector<json> lines = InfoLines({path});
        ASSERT_EQ(lines.size(), 1u) << c.name;
        ASSERT_TRUE(lines[0]["damage"].is_string()) << c.name;
        EXPECT_NE(lines[0]["damage"].get<std::string>().find(c.damageWords), std::string::npos)
            << lines[0]["damage"];
        EXPECT_EQ(lines[0]["frames"], 250) << c.name;
    }
}

TEST(Info, OneLinePerFileAndAFaultDoesNotStopTheOthers) {
    TempDir dir;
    RiffBuilder().Format(1, 1, 8000, 8).DataFrames(10).WriteTo(dir.File("a.wav"));
    const std::vector<json> lines =
        InfoLines({dir.File("a.wav"), dir.File("missing.wav"), dir.File("a.wav")}, 1);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[1]["frames"], 10);
}

TEST(Info, TextNamesEachChunkAndTheDamage) {
    TempDir dir;
    const std::string path = dir.File("unset.wav");
    RiffBuilder()
        .Format(1, 2, 44100, 16)
        .Chunk("bext", std::vector<uint8_t>(10, 0))
        .Chunk(std::string_view("\x1b[2J", 4), {})
        .DataSizeField(0xFFFFFFFF)
        .DataFrames(441)
        .WriteTo(path);
    const CliRun run = RunCli({"info", "--md5", path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* line : {"  container  RIFF, ", "\"bext\" at 36, 10 bytes",
                             "\"\\x1b[2J\" at 54, 0 bytes", "441 (0:00.010)", "playable   yes",
                             "damage     the data size field is 0xFFFFFFFF", "md5        "})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
}

// bext fields, cue points with their labels and iXML names, in JSON and as printable text (a
// label's control codes escaped).
TEST(Info, ShowsBextCuePointsAndIxmlNames) {
    TempDir dir;
    const std::string path = dir.File("Stereo48WithBextCuesAndIxml.wav");
    const std::string ixml =
        "<?xml version=\"1.0\"?><BWFXML><PROJECT>Harbour &amp; Sea</PROJECT><SCENE>4</SCENE>"
        "<TAKE>12</TAKE><TRACK_LIST><TRACK_COUNT>2</TRACK_COUNT><TRACK><NAME>Boom</NAME></TRACK>"
        "<TRACK><NAME>Lav 1</NAME></TRACK></TRACK_LIST></BWFXML>";
    RiffBuilder()
        .Format(1, 2, 48000, 16)
        .Chunk("bext", BextBody(48000ull * 36000))
        .Chunk("iXML", std::vector<uint8_t>(ixml.begin(), ixml.end()))
        .DataFrames(96000)
        .Chunk("cue ", CueBody({PointAt(1, 24000), PointAt(2, 72000)}))
        .Chunk("LIST", AdtlBody({Labl(1, "Verse"), Labl(2, "Bad\x1b[2J")}))
        .WriteTo(path);
    const json expectedBext = {{"description", "Take 12, scene 4, the long hallway"},
                               {"originator", "Field recorder"},
                               {"originatorReference", "USID-0001-2026"},
                               {"originationDate", "2026-03-14"},
                               {"originationTime", "09:41:07"},
                               {"timeReference", 48000ull * 36000},
                               {"timeReferenceTime", "10:00:00.000"}};
    const json info = InfoLines({path})[0];
    EXPECT_EQ(info["bext"], expectedBext);
    EXPECT_EQ(info["cuePoints"], json::parse(R"([{"frame":24000,"time":"0:00.500","label":"Verse"},
        {"frame":72000,"time":"0:01.500","label":"Bad\u001b[2J"}])"));
    EXPECT_EQ(info["ixml"], json::parse(R"({"project":"Harbour & Sea","scene":"4","take":"12",
        "tracks":["Boom","Lav 1"]})"));
    const CliRun run = RunCli({"info", path});
    for (const char* line :
         {"  bext       \"Take 12, scene 4, the long hallway\" by \"Field recorder\" (reference "
          "\"USID-0001-2026\"), 2026-03-14 09:41:07\n",
          "             time reference 1728000000 (10:00:00.000)\n",
          "  cue points 24000 (0:00.500) \"Verse\"\n",
          "             72000 (0:01.500) \"Bad\\x1b[2J\"\n",
          "  iXML       project \"Harbour & Sea\", scene \"4\", take \"12\"\n",
          "             tracks \"Boom\", \"Lav 1\"\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << "\n" << run.out;
    // A plain file has none of these keys.
    RiffBuilder().Format(1, 1, 8000, 8).DataFrames(10).WriteTo(dir.File("plain.wav"));
    const json plain = InfoLines({dir.File("plain.wav")})[0];
    for (const char* key : {"bext", "cuePoints", "ixml"}) EXPECT_FALSE(plain.contains(key)) << key;
}

// The first line a shell command prints, or "" when it fails. Reads all of its output, so
// that the command never meets a closed pipe.
std::string Shell(const std::string& command) {
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return "";
    std::string text;
    char buffer[256];
    for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        text.append(buffer, got);
    if (pclose(pipe) != 0) return "";
    return text.substr(0, text.find('\n'));
}

// Files other programs write: sox (extensible beyond 16 bits), ffmpeg (a LIST before data)
// and ffmpeg's RF64.
TEST(Info, AgreesWithSoxOnFilesOthersWrote) {
    if (Shell("command -v sox && command -v soxi && command -v ffmpeg").empty())
        GTEST_SKIP() << "sox or ffmpeg is not installed";
    TempDir dir;
    const std::string soxFile = dir.File("sox24.wav"), ffFile = dir.File("ff16.wav"),
                      rf64File = dir.File("rf64.wav");
    ASSERT_EQ(Shell("sox -n -r 48000 -c 3 -b 24 '" + soxFile + "' synth 0.5 sine 300 && echo ok"),
              "ok");
    ASSERT_EQ(Shell("ffmpeg -v error -f lavfi -i sine=f=440:d=0.25:r=22050 -c:a pcm_s16le '" +
                    ffFile + "' && echo ok"),
              "ok");
    ASSERT_EQ(Shell("ffmpeg -v error -f lavfi -i sine=f=440:d=0.25:r=44100 -ac 2 -c:a pcm_s24le "
                    "-rf64 always '" +
                    rf64File + "' && echo ok"),
              "ok");
    for (const std::string& path : {soxFile, ffFile, rf64File}) {
        const std::vector<json> lines = InfoLines({"--md5", path});
        ASSERT_EQ(lines.size(), 1u) << path;
        const json& info = lines[0];
        EXPECT_EQ(info["frames"].get<uint64_t>(), std::stoull(Shell("soxi -s '" + path + "'")));
        EXPECT_EQ(info["format"]["rate"].get<uint64_t>(),
                  std::stoull(Shell("soxi -r '" + path + "'")));
        EXPECT_EQ(info["format"]["channels"].get<uint64_t>(),
                  std::stoull(Shell("soxi -c '" + path + "'")));
        EXPECT_EQ(info["damage"], nullptr);
        const std::string dataMd5 = Shell(
            "tail -c +" + std::to_string(info["dataOffset"].get<uint64_t>() + 1) + " '" + path +
            "' | head -c " + std::to_string(info["dataSize"].get<uint64_t>()) + " | md5sum");
        EXPECT_EQ(info["md5"], dataMd5.substr(0, 32)) << path;
    }
    EXPECT_EQ(InfoLines({soxFile})[0]["format"]["tagName"], "extensible");
    EXPECT_EQ(InfoLines({ffFile})[0]["playable"], true);
    const json rf64 = InfoLines({rf64File})[0];
    EXPECT_EQ(rf64["container"], "RF64");
    EXPECT_EQ(rf64["chunks"][0]["id"], "ds64");
}

}  // namespace
