#include "app/Pickup.h"

#include <unistd.h>

#include <cstring>

#include "region/BlockChain.h"
#include "tests/support/UiTestSupport.h"
#include "view/ZoomList.h"

namespace {

constexpr uint32_t kRate = 44100;
constexpr uint32_t kSecondBytes = kRate * 4;  // 16-bit stereo

int allocationsLeft = 0;
void* FailingAfterSome(size_t bytes) { return allocationsLeft-- > 0 ? std::calloc(1, bytes) : nullptr; }

}  // namespace

class PickupTest : public WindowTest {
protected:
    // A 16-bit stereo file of staircase samples, with a chunk after the data so that a read
    // past the data's end finds bytes.
    void Load(uint32_t frames) {
        RiffBuilder builder;
        builder.Format(1, 2, kRate, 16).DataFrames(frames).Chunk("LIST", std::vector<uint8_t>(400, 0xAB));
        const std::string path = Temp("pickup.wav");
        ASSERT_EQ(builder.WriteTo(path), 1);
        ASSERT_EQ(OpenFileIn(Window(), path), 1);
        data = builder.DataBytes();
    }
    void Pickup(int sliderSecond) {
        Window().slider->setValue(sliderSecond);
        PickupCommand(Window());
    }
    std::vector<uint32_t> Lengths() {
        std::vector<uint32_t> lengths;
        const BlockChain& chain = Window().session().chain;
        for (const Block* b = chain.head.next; b != &chain.head; b = b->next)
            lengths.push_back(b->length);
        return lengths;
    }
    std::vector<uint8_t> data;
};

TEST_F(PickupTest, LoadsUpTo32SecondsFromTheSlidersSecond) {
    struct Case {
        uint32_t frames;
        int slider;
        uint32_t firstSecond;
        uint32_t fullBlocks;
        int lastBytes;  // the length of a last, short block; -1: none
        const char* pointText;
        int scrollMax;
    };
    const Case cases[] = {
        {kRate * 100 + kRate / 2, 10, 10, 32, -1, "10.000", 32 * 100 + 320},
        {kRate * 100 + kRate / 2, 80, 69, 31, 88200, "69.000", 32 * 100 + 320},
        {kRate * 100, 90, 69, 31, 0, "69.000", 31 * 100 + 320},
        {kRate * 10 + kRate / 2, 7, 0, 10, 88200, "0.000", 11 * 100 + 320},
        {kRate * 32, 0, 0, 32, -1, "0.000", 32 * 100 + 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames, slider " << c.slider);
        Load(c.frames);
        Session& s = Window().session();
        uint64_t before = 0;
        ASSERT_EQ(s.document.readHandle.Seek(12345), 1);
        s.view.playMark = 500;
        s.view.dividePoint = s.view.viewStart = s.transport.editPlayStart = 4;
        Pickup(c.slider);

        std::vector<uint32_t> expected(c.fullBlocks, kSecondBytes);
        if (c.lastBytes >= 0)
            expected.push_back(uint32_t(c.lastBytes));
        EXPECT_EQ(Lengths(), expected);
        uint64_t bytes = 0;
        for (uint32_t length : expected)
            bytes += length;
        EXPECT_EQ(s.region.regionStart, c.firstSecond * kRate);
        EXPECT_EQ(s.region.regionLength, bytes / 4);
        EXPECT_EQ(Window().pointEdit->text().toStdString(), c.pointText);
        EXPECT_EQ(s.scroll.max, c.scrollMax);
        EXPECT_EQ(s.scroll.pos, 0);
        EXPECT_EQ(s.scroll.page, Window().width());
        ASSERT_EQ(s.document.readHandle.Position(&before), 1);
        EXPECT_EQ(before, 12345u);
        EXPECT_EQ(s.view.viewStart, 0u);
        EXPECT_EQ(s.view.dividePoint, 0u);
        EXPECT_EQ(s.transport.editPlayStart, 0u);
        EXPECT_EQ(s.view.playMark, 500u);
        // The first and the last block hold the file's bytes of their seconds.
        const Block* first = s.chain.head.next;
        const Block* last = s.chain.head.prev;
        const size_t at = size_t(c.firstSecond) * kSecondBytes;
        EXPECT_EQ(std::memcmp(first->data, data.data() + at, first->length), 0);
        EXPECT_EQ(std::memcmp(last->data, data.data() + at + bytes - last->length, last->length), 0);
    }
}

// Frames of 3, 6, 12 or 8 bytes are counted whole: one-second blocks of the file's bytes, the
// last one the part-second at the end.
TEST_F(PickupTest, FramesOfAnySizeAreReadWhole) {
    struct Case {
        uint16_t channels, bits;
    };
    for (const Case c : {Case{1, 24}, Case{2, 24}, Case{4, 24}, Case{2, 32}}) {
        SCOPED_TRACE(testing::Message() << c.channels << " x " << c.bits);
        RiffBuilder builder;
        builder.Format(1, c.channels, 8000, c.bits).DataFrames(8000 * 40 + 77)
            .Chunk("LIST", std::vector<uint8_t>(400, 0xAB));
        const std::string path = Temp("frames.wav");
        ASSERT_EQ(builder.WriteTo(path), 1);
        ASSERT_EQ(OpenFileIn(Window(), path), 1);
        Pickup(20);  // moved back to second 9, so that the region ends with the file
        const Session& s = Window().session();
        const uint32_t frameBytes = c.channels * c.bits / 8u;
        const uint32_t second = 8000 * frameBytes;
        std::vector<uint32_t> expected(31, second);
        expected.push_back(77 * frameBytes);
        EXPECT_EQ(Lengths(), expected);
        EXPECT_EQ(s.region.regionStart, 9 * 8000u);
        EXPECT_EQ(s.region.regionLength, 31 * 8000u + 77);
        const std::vector<uint8_t>& samples = builder.DataBytes();
        const Block* last = s.chain.head.prev;
        EXPECT_EQ(std::memcmp(s.chain.head.next->data, samples.data() + 9 * second, second), 0);
        EXPECT_EQ(std::memcmp(last->data, samples.data() + samples.size() - last->length,
                              last->length),
                  0);
    }
}

// Whatever rate and channels a header claims, the region holds at most 256 MiB: 16 seconds of
// a file whose second is 16 MiB, nothing of one whose second is larger than 256 MiB. The
// files are sparse: their zeros cost nothing on disk.
TEST_F(PickupTest, TheRegionHoldsAtMost256MiB) {
    struct Case {
        const char* what;
        RiffBuilder header;
        uint32_t seconds, blocks;
    };
    Case cases[] = {
        {"16 MiB a second", RiffBuilder().Format(1, 8, 524288, 32), 40, 16},
        {"375 MiB a second", RiffBuilder().FormatExtensible(3, 64, 768000, 64, 64, 0), 2, 0},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        const uint32_t secondBytes = c.header.LastFormat().nAvgBytesPerSec;
        const uint32_t dataBytes = c.seconds * secondBytes;
        c.header.DataSizeField(dataBytes).Data({});
        const std::string path = Temp("huge.wav");
        ASSERT_EQ(WriteFileBytes(path, c.header.Bytes()), 1);
        ASSERT_EQ(truncate(path.c_str(), off_t(c.header.DataOffset()) + dataBytes), 0);
        ASSERT_EQ(OpenFileIn(Window(), path), 1);
        Pickup(0);
        EXPECT_EQ(Lengths(), std::vector<uint32_t>(c.blocks, secondBytes));
        EXPECT_EQ(Window().session().region.regionLength,
                  c.blocks * c.header.LastFormat().nSamplesPerSec);
    }
}

TEST_F(PickupTest, TakesTheZoomFromTheBoxAndEndsAnyPlay) {
    Load(kRate * 3);
    const int index = Window().zoomBox->findData(QString::fromStdString(ZoomEntryText(300)));
    ASSERT_GE(index, 0);
    Window().zoomBox->setCurrentIndex(index);
    Window().Command(ID_FPLAY);
    ASSERT_EQ(Window().session().transport.state, FilePlay);
    Pickup(0);
    EXPECT_EQ(Window().session().view.zoom, 300u);
    EXPECT_EQ(Window().session().transport.state, Stopped);
    EXPECT_TRUE(Window().stopButton->isChecked());
}

TEST_F(PickupTest, WithoutADocumentNothingHappens) {
    PickupCommand(Window());
    EXPECT_EQ(Window().session().chain.count, 0);
    EXPECT_EQ(Window().session().scroll.max, 0);
}

TEST_F(PickupTest, AFailedAppendKeepsTheBlocksRead) {
    Load(kRate * 10);
    allocationsLeft = 3;
    SetBlockAllocator(FailingAfterSome);
    Pickup(0);
    SetBlockAllocator(nullptr);
    EXPECT_EQ(Lengths(), std::vector<uint32_t>(3, kSecondBytes));
    EXPECT_EQ(Window().session().region.regionLength, 3 * kRate);
    EXPECT_EQ(Window().session().scroll.max, 3 * 100 + 320);
}

// A rate too low for any zoom entry leaves the box empty; the zoom kept from the previous file
// must still be cut to the new rate, or a column would cover no frame at all.
TEST_F(PickupTest, AnEmptyZoomBoxStillKeepsTheZoomWithinTheRate) {
    Load(kRate * 3);
    Pickup(0);
    ASSERT_EQ(Window().session().view.zoom, 100u);
    const std::string slow = Temp("slow.wav");
    ASSERT_EQ(RiffBuilder().Format(1, 1, 10, 16).DataFrames(45).WriteTo(slow), 1);
    ASSERT_EQ(OpenFileIn(Window(), slow), 1);
    ASSERT_EQ(Window().zoomBox->count(), 0);
    Pickup(0);
    EXPECT_EQ(Window().session().view.zoom, 10u);
    EXPECT_EQ(Window().session().region.regionLength, 45u);
}
