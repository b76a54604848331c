#include "app/Pickup.h"

#include <algorithm>

#include "app/PointEdit.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "app/ZoomBox.h"
#include "view/ViewState.h"

namespace {

constexpr uint32_t kRegionSeconds = 32;
// Whatever the header says, the region holds no more than this: fewer than 32 seconds when one
// second of the file is larger than 8 MiB, none when it is larger than all of it.
constexpr uint64_t kRegionBytesMost = uint64_t{256} << 20;

// Seconds the region may hold, for blocks of one second of the file.
int32_t RegionSeconds(uint32_t blockBytes) {
    if (blockBytes == 0) return 0;
    return static_cast<int32_t>(std::min<uint64_t>(kRegionSeconds, kRegionBytesMost / blockBytes));
}

// The whole second the region starts at: the slider's, moved back so that the region still
// spans all but one of its seconds and the part-second at the end of the file, and never
// before 0.
int32_t StartSecond(int32_t slider, uint32_t totalFrames, uint32_t rate, int32_t seconds) {
    const int32_t fileSeconds = static_cast<int32_t>(totalFrames / rate);
    int32_t s = slider;
    if (s + seconds > fileSeconds)
        s = fileSeconds - (seconds - 1);
    return s < 0 ? 0 : s;
}

// Reads up to `seconds` blocks from the handle's position; returns the bytes of sample data
// held. A failed append keeps what was read and reads nothing more.
uint32_t ReadBlocks(File& file, BlockChain& chain, uint64_t remaining, int32_t seconds) {
    uint32_t heldBytes = 0;
    for (int32_t i = 0; i < seconds; ++i) {
        Block* block = AppendBlock(chain);
        if (!block)
            break;
        uint32_t got = 0;
        file.Read(block->data, chain.blockBytes, &got);
        block->length = got;
        // The data chunk ends in this block: bytes read past it belong to trailing chunks.
        const bool last = remaining < chain.blockBytes;
        if (last)
            block->length = static_cast<uint32_t>(remaining);
        heldBytes += block->length;
        if (last)
            break;
        remaining -= chain.blockBytes;
    }
    return heldBytes;
}

}  // namespace

void PickupCommand(WindowPort& w) {
    Session& s = w.Records();
    Document& doc = s.document;
    if (!doc.IsOpen())
        return;
    ZoomFromBox(w);

    uint64_t savedPosition = 0;
    doc.readHandle.Position(&savedPosition);
    const uint32_t rate = doc.rate;
    const uint32_t frameBytes = doc.FrameBytes();
    const int32_t regionSeconds = RegionSeconds(s.chain.blockBytes);
    const int32_t second =
        StartSecond(w.SliderSecond(), doc.totalFrames, rate, std::max(regionSeconds, 1));
    const uint32_t first = static_cast<uint32_t>(second) * rate;
    doc.readHandle.Seek(doc.dataOffset + uint64_t{first} * frameBytes);

    FreeChain(s.chain);
    s.region.regionStart = first;
    const uint64_t remaining = uint64_t{doc.totalFrames - first} * frameBytes;
    const uint32_t heldBytes = ReadBlocks(doc.readHandle, s.chain, remaining, regionSeconds);
    s.region.regionLength = heldBytes / frameBytes;
    doc.readHandle.Seek(savedPosition);

    s.view.viewStart = 0;
    s.transport.editPlayStart = 0;
    s.view.dividePoint = 0;
    ShowPoint(w, s.view.dividePoint);

    w.PaintView(Columns::Rebuild);
    const uint32_t seconds = (s.region.regionLength + rate - 1) / rate;
    w.SetScrollRange(0, ScrollMaximum(seconds, s.view.zoom), w.ClientWidth(), 0);
    w.PressStop();
}
