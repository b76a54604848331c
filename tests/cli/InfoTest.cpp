// info read back with nlohmann-json: every key, from files the builder makes (sound, damaged,
// extensible) and from files sox and ffmpeg write.
#include <gtest/gtest.h>
#include <md5.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/cli/CliRunner.h"
#include "platform/File.h"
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

TEST(Info, FormatsAndWhatTheWindowPlays) {
    struct Case {
        const char* name;
        RiffBuilder builder;
        const char* tagName;
        bool playable;
        json validBits, channelMask, subFormat;
    };
    Case cases[] = {
        {"mono8", RiffBuilder().Format(1, 1, 8000, 8), "PCM", true, 8, nullptr, nullptr},
        {"stereo24", RiffBuilder().Format(1, 2, 48000, 24), "PCM", true, 24, nullptr, nullptr},
        {"six16", RiffBuilder().Format(1, 6, 48000, 16), "PCM", true, 16, nullptr, nullptr},
        {"float32", RiffBuilder().Format(3, 2, 48000, 32, 18), "IEEE float", true, 32, nullptr,
         nullptr},
        {"alaw", RiffBuilder().Format(6, 1, 8000, 8, 18), "A-law", false, 8, nullptr, nullptr},
        {"ext16", RiffBuilder().Format(0xFFFE, 2, 44100, 16, 40), "extensible", true, 16, 0,
         "00000001-0000-0010-8000-00aa00389b71"},
        {"ext24in32", RiffBuilder().Chunk("fmt ", ExtensibleBody(4, 96000, 32, 24, 0x33)),
         "extensible", false, 24, 0x33, "00000003-0000-0010-8000-00aa00389b71"},
    };
    TempDir dir;
    for (Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".wav");
        c.builder.Data(std::vector<uint8_t>(96, 0)).WriteTo(path);
        const std::vector<json> lines = InfoLines({path});
        ASSERT_EQ(lines.size(), 1u) << c.name;
        const json& format = lines[0]["format"];
        EXPECT_EQ(format["tagName"], c.tagName) << c.name;
        EXPECT_EQ(lines[0]["playable"], c.playable) << c.name;
        EXPECT_EQ(format["validBits"], c.validBits) << c.name;
        EXPECT_EQ(format["channelMask"], c.channelMask) << c.name;
        EXPECT_EQ(format["subFormat"], c.subFormat) << c.name;
        EXPECT_EQ(lines[0]["frames"], 96 / format["blockAlign"].get<int>()) << c.name;
    }
}

TEST(Info, DamageIsNamedAndFramesCountWhatIsThere) {
    struct Case {
        const char* name;
        uint32_t sizeField;
        const char* damageWords;
    };
    const Case cases[] = {
        {"zero", 0, "is 0"},
        {"unset", 0xFFFFFFFF, "0xFFFFFFFF"},
        {"pastEnd", 10000, "claims 10000 bytes"},
    };
    TempDir dir;
    for (const Case& c : cases) {
        const std::string path = dir.File(std::string(c.name) + ".wav");
        // 250 frames and half a frame, as a recorder cut off mid-frame leaves them.
        RiffBuilder()
            .Format(1, 2, 44100, 16)
            .DataSizeField(c.sizeField)
            .Data(std::vector<uint8_t>(1002, 7))
            .WriteTo(path);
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
