#include "app/Pickup.h"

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

TEST_F(PickupTest, TakesTheZoomFromTheBoxAndEndsAnyPlay) {
    Load(kRate * 3);
    const int index = Window().zoomBox->findText(QString::fromStdString(ZoomEntryText(300)));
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
