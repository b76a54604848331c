// The channel writers: every channel of files of each sample format, alone and together, byte for
// byte against files built here from a reference deinterleave, read by libsndfile; mono files
// interleaved back into their source; the container rules; and the refusals, which leave the
// folder as it was.
#include <gtest/gtest.h>
#include <md5.h>
#include <sndfile.h>

#include <bit>
#include <map>

#include "tests/support/MetaChunks.h"
#include "tests/write/WriterTestSupport.h"
#include "write/ChannelWrite.h"

namespace {

using Bytes = std::vector<uint8_t>;
using Channels = std::vector<uint16_t>;

constexpr uint32_t kFrames = 37;  // odd: 8- and 24-bit mono data gets a pad byte
constexpr uint32_t kRate = 48000;

struct Shape {
    const char* name;
    uint16_t tag;  // 1 PCM, 3 IEEE float
    uint16_t bits, validBits;
    uint16_t channels;
    bool extensible;
    uint32_t mask;
    bool metadata;  // bext before fmt; fact, MD5 and iXML before the data; cue and adtl after
    uint16_t SampleBytes() const { return bits / 8; }
};

const Shape kShapes[] = {
    {"8-bit stereo, metadata", 1, 8, 8, 2, false, 0, true},
    {"8-bit extensible LCR", 1, 8, 8, 3, true, 0x7, false},
    {"16-bit quad", 1, 16, 16, 4, false, 0, false},
    {"16-bit extensible 5.1, metadata", 1, 16, 16, 6, true, 0x3F, true},
    {"24-bit 8 channels, metadata", 1, 24, 24, 8, false, 0, true},
    {"20 in 24 extensible, a mask of two speakers for five channels, metadata", 1, 24, 20, 5,
     true, 0x3, true},
    {"32-bit stereo", 1, 32, 32, 2, false, 0, false},
    {"32-bit extensible 16 channels, no mask, metadata", 1, 32, 32, 16, true, 0, true},
    {"32-bit float 3 channels, metadata", 3, 32, 32, 3, false, 0, true},
    {"32-bit float extensible stereo", 3, 32, 32, 2, true, 0x3, false},
    {"64-bit float 64 channels", 3, 64, 64, 64, false, 0, false},
    {"64-bit float extensible 7 channels, metadata", 3, 64, 64, 7, true, 0x13F, true},
};

std::string TrackName(uint16_t channel) { return "Track " + std::to_string(channel + 1); }

Bytes Md5Of(const Bytes& bytes) {
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.data(), bytes.size());
    Bytes digest(MD5_DIGEST_LENGTH);
    MD5Final(digest.data(), &context);
    return digest;
}

// The file of `shape` holding the source's `channels` as `samples`, with channel mask `mask`.
Bytes WaveOf(const Shape& shape, const Channels& channels, const Bytes& samples, uint32_t mask) {
    const uint16_t count = uint16_t(channels.size());
    RiffBuilder file;
    if (shape.metadata) file.Chunk("bext", BextBody(123456789));
    if (shape.extensible)
        file.FormatExtensible(shape.tag, count, kRate, shape.bits, shape.validBits, mask);
    else
        file.Format(shape.tag, count, kRate, shape.bits);
    if (shape.metadata) {
        std::vector<std::string> names;
        std::vector<uint32_t> indexes;
        for (uint16_t channel : channels) {
            names.push_back(TrackName(channel));
            indexes.push_back(channel + 1u);
        }
        file.Chunk("fact", FactBody(kFrames)).Chunk("MD5 ", Md5Of(samples));
        file.Chunk("iXML", IxmlTracksBody(names, indexes));
    }
    file.Data(samples);
    if (shape.metadata)
        file.Chunk("cue ", CueBody({PointAt(1, 4), PointAt(2, 30)}))
            .Chunk("LIST", AdtlBody({Labl(1, "Slate"), Labl(2, "Clap")}));
    return file.Bytes();
}

Channels All(uint16_t channels) {
    Channels all;
    for (uint16_t channel = 0; channel < channels; ++channel) all.push_back(channel);
    return all;
}

// The reference: frame by frame, the samples of `take` in its order.
Bytes Deinterleaved(const Bytes& samples, const Shape& shape, const Channels& take) {
    const size_t width = shape.SampleBytes(), frameBytes = width * shape.channels;
    Bytes out;
    for (size_t frame = 0; frame < samples.size() / frameBytes; ++frame)
        for (uint16_t channel : take) {
            const auto at = samples.begin() + long(frame * frameBytes + channel * width);
            out.insert(out.end(), at, at + long(width));
        }
    return out;
}

// The speaker (one bit) of channel `channel` under `mask`: its channel-th bit set.
uint32_t NthSpeaker(uint32_t mask, uint16_t channel) {
    for (uint16_t i = 0; i < channel && mask; ++i) mask &= mask - 1;
    return mask & (~mask + 1);
}

struct Source {
    TempDir dir;
    Shape shape;
    Bytes samples;
    std::string path = dir.File("take.wav");
    explicit Source(const Shape& s)
        : shape(s),
          samples(SeededBytes(s.channels * 131u + s.bits,
                              size_t{kFrames} * s.channels * s.SampleBytes())) {
        EXPECT_TRUE(WriteFileBytes(path, WaveOf(shape, All(shape.channels), samples, shape.mask)));
    }
    std::string Mono(uint16_t channel) const {
        return dir.File("mono" + std::to_string(channel) + ".wav");
    }
    std::vector<ChannelTake> Monos() const {
        std::vector<ChannelTake> takes;
        for (uint16_t channel = 0; channel < shape.channels; ++channel)
            takes.push_back({{channel}, Mono(channel)});
        return takes;
    }
};

void ExpectLibsndfileReads(const std::string& path, size_t channels, const Bytes& samples) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_TRUE(file) << path << ": " << sf_strerror(nullptr);
    EXPECT_EQ(info.channels, int(channels));
    EXPECT_EQ(info.frames, kFrames);
    EXPECT_EQ(info.samplerate, int(kRate));
    Bytes raw(samples.size());
    EXPECT_EQ(sf_read_raw(file, raw.data(), sf_count_t(raw.size())), sf_count_t(raw.size()));
    EXPECT_EQ(raw, samples) << path;
    sf_close(file);
}

TEST(ChannelWrite, EveryChannelAloneAndTogetherByteForByte) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Source source(shape);
        std::vector<ChannelTake> takes = source.Monos();
        const uint16_t last = uint16_t(shape.channels - 1);
        takes.push_back({{0, 1}, source.dir.File("front.wav")});
        takes.push_back({{last, 0, last}, source.dir.File("turned.wav")});
        const BatchOutcome done = ExtractChannels(source.path.c_str(), takes, {});
        ASSERT_TRUE(done.outcome.Ok()) << done.outcome.path;
        ASSERT_EQ(done.parts.size(), takes.size());
        const uint32_t front = NthSpeaker(shape.mask, 0) && NthSpeaker(shape.mask, 1)
                                   ? NthSpeaker(shape.mask, 0) | NthSpeaker(shape.mask, 1)
                                   : 0;
        for (size_t i = 0; i < takes.size(); ++i) {
            const ChannelTake& take = takes[i];
            // A file of one channel says its speaker; the front pair rises; the turned file
            // cannot be said by a mask.
            const uint32_t mask = i < shape.channels ? NthSpeaker(shape.mask, take.channels[0])
                                  : i == shape.channels ? front
                                                        : 0;
            const Bytes data = Deinterleaved(source.samples, shape, take.channels);
            EXPECT_EQ(ReadFileBytes(take.path), WaveOf(shape, take.channels, data, mask))
                << take.path;
            EXPECT_EQ(done.parts[i].path, take.path);
            EXPECT_EQ(done.parts[i].endFrame, kFrames);
            EXPECT_TRUE(done.parts[i].verified);
            ExpectLibsndfileReads(take.path, take.channels.size(), data);
        }
    }
}

TEST(ChannelWrite, MonoFilesInterleaveBackIntoTheSource) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.name);
        Source source(shape);
        ASSERT_TRUE(ExtractChannels(source.path.c_str(), source.Monos(), {}).outcome.Ok());
        std::vector<InterleaveInput> monos;
        for (uint16_t channel = 0; channel < shape.channels; ++channel)
            monos.push_back({source.Mono(channel), "unused: each has its track"});
        const std::string back = source.dir.File("back.wav");
        const BatchOutcome done = InterleaveFiles(back.c_str(), monos, {});
        ASSERT_TRUE(done.outcome.Ok()) << done.outcome.path;
        EXPECT_TRUE(done.parts.at(0).verified);
        // A mask that names fewer speakers than there are channels comes back as none.
        const bool maskSaysAll = !shape.extensible || shape.mask == 0 ||
                                 std::popcount(shape.mask) == shape.channels;
        EXPECT_EQ(ReadFileBytes(back), WaveOf(shape, All(shape.channels), source.samples,
                                              maskSaysAll ? shape.mask : 0));
    }
}

TEST(ChannelWrite, FilesWithoutTracksAreNamedInTheTrackListOfTheFirst) {
    TempDir dir;
    const std::string boom = dir.File("boom.wav"), plant = dir.File("plant.wav");
    const Bytes samples = SeededBytes(5, kFrames * 2);
    RiffBuilder().Format(1, 1, kRate, 16).Chunk("iXML", IxmlTracksBody({"Boom"}, {3}))
        .Data(samples).WriteTo(boom);
    RiffBuilder().Format(1, 1, kRate, 16).Data(samples).WriteTo(plant);
    const std::string out = dir.File("out.wav");
    // A file may be named twice: its samples twice.
    const BatchOutcome done =
        InterleaveFiles(out.c_str(), {{boom, "boom"}, {plant, "Plant mic"}, {plant, "Again"}}, {});
    ASSERT_TRUE(done.outcome.Ok()) << done.outcome.path;
    const Bytes file = ReadFileBytes(out);
    // The first file's list, its own track first, then one made for each file without one.
    const Bytes firstList = IxmlTracksBody({"Boom"}, {3});
    std::string expectedList(firstList.begin(), firstList.end());
    expectedList.replace(expectedList.find("<TRACK_COUNT>1"), 14, "<TRACK_COUNT>3");
    expectedList.insert(expectedList.find("</TRACK>\n") + 9,
                        "\t\t<TRACK><CHANNEL_INDEX>2</CHANNEL_INDEX><INTERLEAVE_INDEX>2"
                        "</INTERLEAVE_INDEX><NAME>Plant mic</NAME></TRACK>\n"
                        "\t\t<TRACK><CHANNEL_INDEX>3</CHANNEL_INDEX><INTERLEAVE_INDEX>3"
                        "</INTERLEAVE_INDEX><NAME>Again</NAME></TRACK>\n");
    const Bytes ixml = ChunkBody(file, "iXML");
    EXPECT_EQ(std::string(ixml.begin(), ixml.end()), expectedList);
    Bytes expected;
    for (uint32_t frame = 0; frame < kFrames; ++frame)
        for (int copy = 0; copy < 3; ++copy)
            expected.insert(expected.end(), samples.begin() + 2 * frame,
                            samples.begin() + 2 * frame + 2);
    EXPECT_EQ(ChunkBody(file, "data"), expected);
}

// Every file below the folder with its bytes: a refused write leaves it equal.
std::map<std::string, Bytes> Snapshot(const TempDir& dir) {
    std::map<std::string, Bytes> files;
    for (const std::string& name : ListFolder(dir.Path()))
        files[name] = ReadFileBytes(dir.File(name));
    return files;
}

TEST(ChannelWrite, RefusalsWriteNothing) {
    TempDir dir;
    const std::string stereo = dir.File("stereo.wav"), mono24 = dir.File("mono24.wav"),
                      mono16 = dir.File("mono16.wav"), short16 = dir.File("short.wav"),
                      at44 = dir.File("at44.wav"), wide = dir.File("wide.wav"),
                      adpcm = dir.File("adpcm.wav"), damaged = dir.File("damaged.wav"),
                      taken = dir.File("taken.wav"), fresh = dir.File("fresh.wav");
    RiffBuilder().Format(1, 2, kRate, 16).DataFrames(kFrames).WriteTo(stereo);
    RiffBuilder().Format(1, 1, kRate, 24).DataFrames(kFrames).WriteTo(mono24);
    RiffBuilder().Format(1, 1, kRate, 16).DataFrames(kFrames).WriteTo(mono16);
    RiffBuilder().Format(1, 1, kRate, 16).DataFrames(kFrames - 1).WriteTo(short16);
    RiffBuilder().Format(1, 1, 44100, 16).DataFrames(kFrames).WriteTo(at44);
    RiffBuilder().Format(1, 64, kRate, 16).DataFrames(2).WriteTo(wide);
    RiffBuilder().FormatRaw({2, 1, kRate, kRate, 256, 4}).Data(Bytes(512, 1)).WriteTo(adpcm);
    RiffBuilder().Format(1, 2, kRate, 16).DataSizeField(0xFFFFFFFF).DataFrames(4).WriteTo(damaged);
    WriteFileBytes(taken, {1, 2, 3});
    struct Case {
        const char* name;
        std::function<BatchOutcome()> run;
        WriteResult result;
        std::string path;
    };
    const auto extract = [](const std::string& source, std::vector<ChannelTake> takes) {
        return [=] { return ExtractChannels(source.c_str(), takes, {}); };
    };
    const auto interleave = [&](std::vector<std::string> inputs) {
        return [=] {
            std::vector<InterleaveInput> named;
            for (const std::string& input : inputs) named.push_back({input, "x"});
            return InterleaveFiles(fresh.c_str(), named, {});
        };
    };
    const std::vector<Case> cases = {
        {"a channel the file lacks", extract(stereo, {{{0}, fresh}, {{2}, dir.File("c3.wav")}}),
         WriteResult::BadRequest, dir.File("c3.wav")},
        {"a file of no channel", extract(stereo, {{{}, fresh}}), WriteResult::BadRequest, fresh},
        {"a file of 65 channels", extract(stereo, {{Channels(65, 1), fresh}}),
         WriteResult::BadRequest, fresh},
        {"two files of one name", extract(stereo, {{{0}, fresh}, {{1}, fresh}}),
         WriteResult::BadRequest, fresh},
        {"the source as output", extract(stereo, {{{0}, stereo}}), WriteResult::OutputIsInput,
         stereo},
        {"an existing file", extract(stereo, {{{0}, fresh}, {{1}, taken}}),
         WriteResult::OutputExists, taken},
        {"compressed samples", extract(adpcm, {{{0}, fresh}}), WriteResult::BadRequest, adpcm},
        {"a damaged source", extract(damaged, {{{0}, fresh}}), WriteResult::SourceDamaged,
         damaged},
        {"no output", extract(stereo, {}), WriteResult::BadRequest, ""},
        {"another sample format", interleave({mono16, stereo, mono24}),
         WriteResult::FormatsDiffer, mono24},
        {"another rate", interleave({mono16, at44}), WriteResult::FormatsDiffer, at44},
        {"another length", interleave({mono16, short16}), WriteResult::BadRequest, short16},
        {"past 64 channels", interleave({mono16, wide}), WriteResult::BadRequest, wide},
        {"a missing input", interleave({mono16, fresh}), WriteResult::SourceMissing, fresh},
    };
    const std::map<std::string, Bytes> before = Snapshot(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const BatchOutcome done = c.run();
        EXPECT_EQ(done.outcome.result, c.result);
        EXPECT_EQ(done.outcome.path, c.path);
        EXPECT_TRUE(done.parts.empty());
        EXPECT_EQ(Snapshot(dir), before);
    }
    const BatchOutcome itself = InterleaveFiles(mono16.c_str(), {{mono16, "x"}}, {});
    EXPECT_EQ(itself.outcome.result, WriteResult::OutputIsInput);
    EXPECT_EQ(Snapshot(dir), before);
}

void FlipASampleByte(const char* path) {
    Bytes bytes = ReadFileBytes(path);
    bytes[bytes.size() - 3] ^= 0x40;
    WriteFileBytes(path, bytes);
}

TEST(ChannelWrite, AnOutputThatReadsBackWrongFailsTheWholeWrite) {
    Source source(kShapes[2]);  // no chunk after the samples: the byte flipped is a sample's
    SetBeforeRereadForTest(FlipASampleByte);
    const BatchOutcome channels = ExtractChannels(source.path.c_str(), source.Monos(), {});
    const BatchOutcome back = InterleaveFiles(source.dir.File("back.wav").c_str(),
                                              {{source.path, "a"}, {source.path, "b"}}, {});
    SetBeforeRereadForTest(nullptr);
    EXPECT_EQ(channels.outcome.result, WriteResult::VerifyFailed);
    EXPECT_EQ(channels.outcome.path, source.Mono(0));
    EXPECT_EQ(back.outcome.result, WriteResult::VerifyFailed);
    EXPECT_EQ(ListFolder(source.dir.Path()), std::vector<std::string>{"take.wav"});
}

TEST(ChannelWrite, ProgressRisesToTheEndOfEveryOutput) {
    // Enough frames for two pieces of the one pass (16 MiB of the source each).
    TempDir dir;
    const std::string source = dir.File("long.wav");
    RiffBuilder().Format(1, 4, kRate, 24).DataFrames(2500000, Samples::Seeded(3)).WriteTo(source);
    RecordingProgress progress;
    const std::vector<ChannelTake> takes = {{{3}, dir.File("d.wav")}, {{0, 1}, dir.File("ab.wav")}};
    ASSERT_TRUE(ExtractChannels(source.c_str(), takes, {.progress = &progress}).outcome.Ok());
    // Outputs are told apart by the path they are posted with, in the order of the takes.
    std::vector<std::vector<uint32_t>> byOutput;
    std::map<std::string, size_t> index;
    for (const auto& [path, value] : progress.posts) {
        const size_t i = index.try_emplace(path, index.size()).first->second;
        byOutput.resize(index.size());
        byOutput[i].push_back(value);
    }
    ASSERT_EQ(byOutput.size(), 2u);
    for (const std::vector<uint32_t>& values : byOutput) {
        EXPECT_LT(values.front(), 256u);
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end()));
        EXPECT_EQ(values.back(), 256u);
    }
}

TEST(ChannelWrite, SixtyFourBitSourcesGiveRiffFilesWhereTheyFit) {
    for (const char* magic : {"RF64", "BW64"}) {
        SCOPED_TRACE(magic);
        TempDir dir;
        const Bytes samples = SeededBytes(9, kFrames * 4);
        const std::string source = dir.File("big.wav"), left = dir.File("left.wav");
        RiffBuilder()
            .Magic(magic)
            .RiffSizeField(0xFFFFFFFF)
            .Ds64()
            .Format(1, 2, kRate, 16)
            .Chunk("fact", FactBody(0xFFFFFFFF))
            .DataSizeField(0xFFFFFFFF)
            .Data(samples)
            .WriteTo(source);
        const BatchOutcome done = ExtractChannels(source.c_str(), {{{0}, left}}, {});
        ASSERT_TRUE(done.outcome.Ok()) << done.outcome.path;
        EXPECT_EQ(done.parts[0].container, Container::Riff);
        const Shape stereo{"", 1, 16, 16, 2, false, 0, false};
        // Its ds64 becomes a JUNK chunk of the same size, the sample count the frames.
        EXPECT_EQ(ReadFileBytes(left), RiffBuilder()
                                           .Chunk("JUNK", Bytes(28, 0))
                                           .Format(1, 1, kRate, 16)
                                           .Chunk("fact", FactBody(kFrames))
                                           .Data(Deinterleaved(samples, stereo, {0}))
                                           .Bytes());
    }
}

}  // namespace
