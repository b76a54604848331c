#include "app/Pickup.h"

#include "app/PointEdit.h"
#include "app/Session.h"
#include "app/WindowPort.h"
#include "app/ZoomBox.h"
#include "view/ViewState.h"

namespace {

constexpr int kRegionSeconds = 32;

// The whole second the region starts at: the slider's, moved back so that the region still
// spans 31 whole seconds and the part-second at the end of the file, and never before 0.
int32_t StartSecond(int32_t slider, uint32_t totalFrames, uint32_t rate) {
    const int32_t fileSeconds = static_cast<int32_t>(totalFrames / rate);
    int32_t s = slider;
    if (s + kRegionSeconds > fileSeconds)
        s = fileSeconds - (kRegionSeconds - 1);
    return s < 0 ? 0 : s;
}

// Reads blocks from the handle's position; returns the bytes of sample data held. A failed
// append keeps what was read and reads nothing more.
uint32_t ReadBlocks(File& file, BlockChain& chain, uint32_t remaining) {
    uint32_t heldBytes = 0;
    for (int i = 0; i < kRegionSeconds; ++i) {
        Block* block = AppendBlock(chain);
        if (!block)
            break;
        uint32_t got = 0;
        file.Read(block->data, chain.blockBytes, &got);
        block->length = got;
        // The data chunk ends in this block: bytes read past it belong to trailing chunks.
        const bool last = remaining < chain.blockBytes;
        if (last)
            block->length = remaining;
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
    const int32_t second = StartSecond(w.SliderSecond(), doc.totalFrames, rate);
    const uint32_t first = static_cast<uint32_t>(second) * rate;
    doc.readHandle.Seek(doc.dataOffset + (uint64_t(first) << doc.frameShift));

    FreeChain(s.chain);
    s.region.regionStart = first;
    const uint32_t remaining = (doc.totalFrames - first) << doc.frameShift;
    s.region.regionLength = ReadBlocks(doc.readHandle, s.chain, remaining) >> doc.frameShift;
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
