// Edit play: sends the region in memory from the divide point to the output ring, runs the
// play mark and the point edit with the sound and, when "S" is on, scrolls the view along.
#include "app/EditPlay.h"

#include <algorithm>

#include "app/PointEdit.h"
#include "app/Session.h"
#include "app/Stop.h"
#include "app/WindowPort.h"

namespace {

constexpr int kEditRefillMs = 100;
constexpr int kEditDisplayMs = 67;

uint32_t FramesIn(const Block& block, uint32_t frameBytes) { return block.length / frameBytes; }

// The read cursor at `frame`. A frame on a block's end stays at that block's end (the next
// piece is empty); a frame past the chain starts at the region's beginning.
EditCursor CursorAt(BlockChain& chain, uint32_t frame, uint32_t frameBytes) {
    for (Block& block : chain) {
        if (frame <= FramesIn(block, frameBytes))
            return {&block, frame, chain.generation};
        frame -= FramesIn(block, frameBytes);
    }
    return {&*chain.begin(), 0, chain.generation};
}

// A divide or join closes the document, and then STOP does nothing, while the play may run
// on; a reload or close frees the chain behind the cursor, which then is of an older generation.
bool CursorInChain(const Session& s) {
    const EditCursor& cursor = s.transport.editCursor;
    return cursor.block && cursor.generation == s.chain.generation;
}

// Ends an edit play whose chain is gone, whether or not a document is open.
void EndLostEditPlay(WindowPort& w) {
    Session& s = w.Records();
    EditPlayStopBranch(w);
    s.transport.editCursor = {};
    ResetOutput(s.ring);
    s.transport.state = Stopped;
}

// Scrolls so that the sounding frame sits at the view-start column, and stops the view with
// the region's end 128 pixels inside its right edge.
void FollowSound(WindowPort& w, uint32_t cur) {
    Session& s = w.Records();
    uint32_t rate = s.document.rate;
    uint32_t zoom = s.view.zoom;
    uint32_t px = uint32_t(uint64_t(cur) * zoom / rate);
    s.view.viewStart = uint32_t(uint64_t(px) * rate / zoom);
    // A view narrower than the scroll tail shows nothing after the view start.
    int32_t width = w.ViewWidth();
    uint32_t shown = width > kScrollTail ? uint32_t(uint64_t(width - kScrollTail) * rate / zoom) : 0;
    uint32_t regionLength = s.region.regionLength;
    if (uint64_t(s.view.viewStart) + shown > regionLength)
        s.view.viewStart = regionLength > shown ? regionLength - shown : 0;
    w.SetScrollPosition(int(px));
}

// Puts the next piece at the cursor into `slot`, converted, never mixing two blocks, and moves
// the cursor on. False when the last block has gone out.
bool FillFromCursor(Session& s, WaveHeader& slot) {
    EditCursor& cursor = s.transport.editCursor;
    const Block* block = cursor.block;
    const uint32_t frameBytes = s.document.FrameBytes();
    const uint32_t blockFrames = FramesIn(*block, frameBytes);
    const uint32_t rest = cursor.offset <= blockFrames ? blockFrames - cursor.offset : 0;
    const uint32_t frames = std::min(rest, s.ring.sizes.slotFrames);
    FillSlot(s.ring, slot, block->data + size_t{cursor.offset} * frameBytes, frames);
    if (frames < rest) {
        cursor.offset += frames;
        return true;
    }
    cursor.offset = 0;
    cursor.block = block->next;
    return cursor.block != &s.chain.head;
}

}  // namespace

// EPLAY: plays the region from the divide point. Stops a running play through the command
// itself, so that EPLAY stays the pressed button.
void EditPlayCommand(WindowPort& w) {
    Session& s = w.Records();
    if (s.chain.count == 0) {
        w.PressStop();
        return;
    }
    if (s.transport.state != Stopped) StopCommand(w);
    s.transport.editPlayStart = s.view.dividePoint;
    s.transport.editCursor = CursorAt(s.chain, s.view.dividePoint, s.document.FrameBytes());
    s.transport.state = EditPlay;
    RestartOutput(s.ring);
    w.StartTimer(TimerId::EditRefill, kEditRefillMs);
    w.StartTimer(TimerId::EditDisplay, kEditDisplayMs);
    EditRefillTick(w);
}

// "S": the view follows the sound or not; the button's look is kept in step.
void FollowCommand(WindowPort& w) {
    Session& s = w.Records();
    s.transport.followPlay = !s.transport.followPlay;
    w.ShowFollow(s.transport.followPlay);
}

// The edit refill timer: every free slot filled from the cursor on. Ends itself after the last
// block; ends the play when the chain behind the cursor has gone.
void EditRefillTick(WindowPort& w) {
    Session& s = w.Records();
    if (s.transport.editCursor.block == &s.chain.head) {
        w.KillTimer(TimerId::EditRefill);
        return;
    }
    if (!CursorInChain(s)) {
        EndLostEditPlay(w);
        return;
    }
    while (WaveHeader* slot = NextFreeBuffer(s.ring)) {
        const bool more = FillFromCursor(s, *slot);
        SubmitBuffer(s.ring);
        if (!more) {
            w.KillTimer(TimerId::EditRefill);
            return;
        }
    }
}

// The edit display timer: point edit, follow scrolling, play mark, the stop at the region's
// end, repaint.
void EditDisplayTick(WindowPort& w) {
    Session& s = w.Records();
    uint32_t cur = PlayedFrames(s.ring) + s.transport.editPlayStart;
    ShowPoint(w, cur);
    if (s.transport.followPlay) FollowSound(w, cur);
    s.view.playMark = cur;
    if (cur >= s.region.regionLength) w.PressStop();
    w.PaintView(Columns::Reuse);
}

