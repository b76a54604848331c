#include "wave/Document.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/LoadSession.h"
#include "app/Session.h"
#include "tests/playback/FormatFiles.h"
#include "tests/support/RiffBuilder.h"
#include "tests/support/VirtualAudioDevice.h"
#include "wave/FormatLine.h"

namespace {

WaveFormat Pcm(uint32_t rate, uint16_t bits, uint16_t channels) {
    uint16_t blockAlign = uint16_t(bits / 8 * channels);
    return WaveFormat{1, channels, rate, rate * blockAlign, blockAlign, bits};
}

class DocumentTest : public ::testing::Test {
protected:
    DocumentTest() {
        SetVirtualAudioHub(&hub);
        ring.opener = OpenVirtualAudioDevice;
    }
    ~DocumentTest() override {
        CloseSession(session);
        SetVirtualAudioHub(nullptr);
    }

    std::string Write(const char* name, const RiffBuilder& builder) {
        std::string path = dir.File(name);
        EXPECT_EQ(builder.WriteTo(path), 1);
        return path;
    }
    std::string WriteFormat(const char* name, const WaveFormat& format, uint32_t dataBytes) {
        return Write(name, RiffBuilder().FormatRaw(format).Data(std::vector<uint8_t>(dataBytes)));
    }
    // What the opening sequence does: fill the path, point the name into it, load the records.
    int Load(const std::string& path, LoadRefusal* why = nullptr) {
        std::strncpy(doc.path, path.c_str(), kPathBufferBytes - 1);
        SetFileName(doc);
        return LoadSession(session, why);
    }
    // True when the document's read handle is open on the file at `path`.
    bool HandleIsOn(const std::string& path) {
        uint64_t device = 0, inode = 0;
        struct stat st {};
        return doc.readHandle.Identity(&device, &inode) && stat(path.c_str(), &st) == 0 &&
               device == uint64_t(st.st_dev) && inode == uint64_t(st.st_ino);
    }

    TempDir dir;
    VirtualAudioHub hub;  // outlives the ring's device
    Session session;
    Document& doc = session.document;
    OutputRing& ring = session.ring;
    BlockChain& chain = session.chain;
};

TEST_F(DocumentTest, FramesAndShiftFollowTheFormat) {
    struct Case {
        uint32_t rate;
        uint16_t bits, channels;
        uint32_t dataBytes, totalFrames;
        int32_t frameShift;
    };
    const Case cases[] = {
        {44100, 16, 2, 1764000, 441000, 2},
        {22050, 8, 1, 22050, 22050, 0},
        {22050, 16, 1, 1000, 500, 1},
        {22050, 8, 2, 1000, 500, 1},
        {44100, 16, 2, 4003, 1000, 2},  // the partial frame is dropped
        {8000, 16, 1, 1, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << "-bit x" << c.channels << ", " << c.dataBytes);
        WaveFormat format = Pcm(c.rate, c.bits, c.channels);
        std::string path = WriteFormat("f.wav", format, c.dataBytes);
        LoadRefusal why = LoadRefusal::NotWave;
        ASSERT_EQ(Load(path, &why), 1);
        EXPECT_EQ(why, LoadRefusal::None);
        EXPECT_TRUE(HandleIsOn(path));
        EXPECT_EQ(doc.rate, c.rate);
        EXPECT_EQ(doc.format.validBits, c.bits);
        EXPECT_EQ(doc.format.channels, c.channels);
        EXPECT_EQ(doc.totalFrames, c.totalFrames);
        EXPECT_EQ(doc.FrameBytes(), 1u << c.frameShift);
        EXPECT_EQ(doc.dataOffset, 44u);
        EXPECT_EQ(doc.dataSize, c.dataBytes);
        EXPECT_STREQ(doc.fileName, "f.wav");
        // The ring is reopened in the new format, an eighth of a second per slot.
        ASSERT_NE(ring.device, nullptr);
        EXPECT_EQ(hub.lastFormat.rate, c.rate);
        EXPECT_EQ(hub.lastFormat.sample, c.bits == 8 ? PcmSample::U8 : PcmSample::S16);
        EXPECT_EQ(hub.lastFormat.channels, c.channels);
        EXPECT_EQ(ring.bufferBytes, (c.rate + 7) / 8 * format.nBlockAlign);
    }
}

// Every format a recorder writes opens with what it holds; the ring opens in the device's
// nearest format, with the file's channels up to 8 and the first two beyond.
TEST_F(DocumentTest, EveryRecorderFormatOpensWithItsFramesLineAndDamage) {
    for (const FormatFile& f : FormatFiles()) {
        SCOPED_TRACE(f.name);
        const std::string path = Write("f.wav", f.file);
        LoadRefusal why = LoadRefusal::NotWave;
        ASSERT_EQ(Load(path, &why), 1);
        EXPECT_EQ(why, LoadRefusal::None);
        EXPECT_TRUE(HandleIsOn(path));
        EXPECT_EQ(doc.totalFrames, f.frames);
        EXPECT_EQ(FormatLineText(doc.format), f.line);
        EXPECT_EQ(doc.damage, f.damage);
        EXPECT_EQ(doc.dataOffset, f.file.DataOffset());
        EXPECT_EQ(doc.dataSize, uint64_t{f.frames} * f.containerBytes * f.channels);
        EXPECT_EQ(doc.FrameBytes(), f.containerBytes * f.channels);
        ASSERT_NE(ring.device, nullptr);
        EXPECT_EQ(hub.lastFormat.channels, f.deviceChannels);
    }
}

// Frames are counted in 32 bits: a sparse RF64 file of 2^32 − 1 one-byte frames opens, one of
// 2^32 is refused as unsupported.
TEST_F(DocumentTest, FrameCountsPast32BitsAreRefused) {
    const std::string first = WriteFormat("first.wav", Pcm(44100, 16, 2), 4000);
    for (uint64_t frames : {uint64_t{UINT32_MAX}, uint64_t{UINT32_MAX} + 1}) {
        SCOPED_TRACE(frames);
        ASSERT_EQ(Load(first), 1);
        const auto header = [frames](uint64_t riffSize) {
            RiffBuilder file;
            file.Magic("RF64").RiffSizeField(0xFFFFFFFFu)
                .Ds64({.riffSize = riffSize, .dataSize = frames, .sampleCount = frames})
                .Format(1, 1, 8000, 8).DataSizeField(0xFFFFFFFFu).Data({});
            return file;
        };
        const uint64_t fileSize = header(0).DataOffset() + frames;
        const std::string path = dir.File("long.wav");
        ASSERT_EQ(WriteFileBytes(path, header(fileSize - 8).Bytes()), 1);
        if (truncate(path.c_str(), off_t(fileSize)) != 0) GTEST_SKIP() << "no sparse files here";
        LoadRefusal why = LoadRefusal::None;
        const bool fits = frames <= UINT32_MAX;
        EXPECT_EQ(Load(path, &why), fits ? 1 : 0);
        EXPECT_EQ(why, fits ? LoadRefusal::None : LoadRefusal::Unsupported);
        EXPECT_EQ(doc.totalFrames, fits ? UINT32_MAX : 1000u);
    }
}

TEST_F(DocumentTest, RefusedFileLeavesThePreviousDocumentAsItWas) {
    const std::string first = WriteFormat("first.wav", Pcm(44100, 16, 2), 4000);
    ASSERT_EQ(Load(first), 1);
    AudioDevice* device = ring.device.get();

    std::vector<uint8_t> rifx = RiffBuilder().Format(1, 2, 44100, 16).DataFrames(10).Bytes();
    std::memcpy(rifx.data(), "RIFX", 4);
    WaveFormat mismatch = Pcm(44100, 16, 2);
    mismatch.nBlockAlign = 2;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        LoadRefusal why;
    };
    const Case cases[] = {
        {"rate 0", RiffBuilder().FormatRaw(Pcm(0, 16, 2)).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"rate 768,001", RiffBuilder().Format(1, 2, 768001, 16).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"A-law", RiffBuilder().Format(6, 1, 8000, 8).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"mu-law", RiffBuilder().Format(7, 1, 8000, 8).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"ADPCM", RiffBuilder().FormatRaw(WaveFormat{2, 1, 8000, 4096, 256, 4}, 20)
                      .Data(std::vector<uint8_t>(512)).Bytes(),
         LoadRefusal::Unsupported},
        {"5-byte ints", RiffBuilder().Format(1, 1, 8000, 40).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"8-byte ints", RiffBuilder().Format(1, 2, 8000, 64).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"extensible A-law", RiffBuilder().FormatExtensible(6, 1, 8000, 8, 8, 0).DataFrames(10)
                                 .Bytes(),
         LoadRefusal::Unsupported},
        {"RF64 without ds64", RiffBuilder().Magic("RF64").Format(1, 2, 44100, 16).DataFrames(10)
                                  .Bytes(),
         LoadRefusal::NotWave},
        {"65 channels", RiffBuilder().Format(1, 65, 44100, 16).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"0 channels", RiffBuilder().FormatRaw(Pcm(44100, 16, 0)).DataFrames(10).Bytes(),
         LoadRefusal::Unsupported},
        {"block align", RiffBuilder().FormatRaw(mismatch).Data(std::vector<uint8_t>(40)).Bytes(),
         LoadRefusal::Unsupported},
        {"no data chunk", RiffBuilder().Format(1, 2, 44100, 16).Bytes(), LoadRefusal::NotWave},
        {"not RIFF", std::vector<uint8_t>(64, 'x'), LoadRefusal::NotWave},
        {"big-endian RIFX", rifx, LoadRefusal::Unsupported},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.File("refused.wav");
        ASSERT_EQ(WriteFileBytes(path, c.bytes), 1);
        LoadRefusal why = LoadRefusal::None;
        EXPECT_EQ(Load(path, &why), 0);
        EXPECT_EQ(why, c.why);
        EXPECT_TRUE(HandleIsOn(first)) << "the first file stays open";
        EXPECT_EQ(ring.device.get(), device) << "the ring is not reopened";
        EXPECT_EQ(doc.rate, 44100u);
        EXPECT_EQ(doc.format.validBits, 16u);
        EXPECT_EQ(doc.format.channels, 2u);
        EXPECT_EQ(doc.totalFrames, 1000u);
        EXPECT_EQ(doc.FrameBytes(), 4u);
    }
    LoadRefusal why = LoadRefusal::None;
    EXPECT_EQ(Load(dir.File("missing.wav"), &why), 0);
    EXPECT_EQ(why, LoadRefusal::Unreadable);
    EXPECT_TRUE(HandleIsOn(first));
    EXPECT_EQ(hub.opens, 1);
}

TEST_F(DocumentTest, SecondFileReplacesTheFirst) {
    const std::string first = WriteFormat("first.wav", Pcm(44100, 16, 2), 4000);
    const std::string second = WriteFormat("second.wav", Pcm(8000, 8, 1), 800);
    ASSERT_EQ(Load(first), 1);
    ASSERT_EQ(Load(second), 1);
    EXPECT_TRUE(HandleIsOn(second));
    EXPECT_EQ(doc.totalFrames, 800u);
    EXPECT_EQ(hub.opens, 2);
    EXPECT_EQ(hub.lastFormat.sample, PcmSample::U8);
    // Only one handle is left: the first file can be opened exclusively again.
    EXPECT_TRUE(File::OpenExclusive(first.c_str(), false).IsOpen());
}

TEST_F(DocumentTest, SilentDeviceStillLoads) {
    hub.refuseNextOpen = true;
    EXPECT_EQ(Load(WriteFormat("f.wav", Pcm(44100, 16, 2), 4000)), 1);
    EXPECT_TRUE(doc.IsOpen());
    EXPECT_EQ(ring.device, nullptr);
}

TEST_F(DocumentTest, CloseEmptiesDocumentRingAndChain) {
    ASSERT_EQ(Load(WriteFormat("f.wav", Pcm(44100, 16, 2), 4000)), 1);
    ASSERT_EQ(InitChain(chain, 176400, 3), 1);
    CloseSession(session);
    EXPECT_EQ(doc.rate, 1u);
    EXPECT_EQ(doc.format.validBits, 0u);
    EXPECT_EQ(doc.format.channels, 0u);
    EXPECT_EQ(doc.totalFrames, 0u);
    EXPECT_EQ(doc.FrameBytes(), 0u);
    EXPECT_EQ(doc.damage, DataDamage::None);
    EXPECT_TRUE(doc.fmtBody.empty());
    EXPECT_EQ(doc.dataOffset, 0u);
    EXPECT_STREQ(doc.path, "");
    EXPECT_EQ(doc.fileName, doc.path);
    EXPECT_FALSE(doc.IsOpen());
    EXPECT_EQ(ring.device, nullptr);
    EXPECT_EQ(chain.count, 0);
    EXPECT_EQ(chain.head.next, &chain.head);
}

TEST_F(DocumentTest, FileNameFollowsTheLastSlash) {
    const std::pair<const char*, const char*> cases[] = {
        {"/music/take 1/a.wav", "a.wav"}, {"a.wav", "a.wav"}, {"/music/", ""}, {"", ""}};
    for (const auto& [path, name] : cases) {
        std::strcpy(doc.path, path);
        SetFileName(doc);
        EXPECT_STREQ(doc.fileName, name) << path;
        EXPECT_GE(doc.fileName, doc.path);
    }
}

}  // namespace
