// Edit play: sends the region in memory from the divide point to the output ring, runs the
// play mark and the point edit with the sound and, when "S" is on, scrolls the view along.
#include "app/EditPlay.h"

#include <algorithm>
#include <cstring>

#include "app/PointEdit.h"
#include "app/Session.h"
#include "app/Stop.h"
#include "app/WindowPort.h"

namespace {

constexpr uint32_t kEditPiece = 65536;  // bytes copied per refill tick at most
constexpr int kEditRefillMs = 100;
constexpr int kEditDisplayMs = 67;

uint32_t FramesIn(const Block& block, int32_t frameShift) { return block.length >> frameShift; }

// The read cursor at `frame`. A frame on a block's end stays at that block's end (the next
// piece is empty); a frame past the chain starts at the region's beginning.
EditCursor CursorAt(BlockChain& chain, uint32_t frame, int32_t frameShift) {
    for (Block& block : chain) {
        if (frame <= FramesIn(block, frameShift))
            return {&block, frame, chain.generation};
        frame -= FramesIn(block, frameShift);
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

// Bytes of one piece: 65,536 and a slot's capacity at most, in whole frames.
uint32_t PieceBytes(const Session& s) {
    uint32_t piece = std::min(kEditPiece, s.ring.bufferBytes);
    return piece >> s.document.frameShift << s.document.frameShift;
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

// Copies the next piece at the cursor into `slot`, never mixing two blocks, and moves the
// cursor on. False when the last block has gone out.
bool CopyPiece(Session& s, WaveHeader& slot, uint32_t piece) {
    EditCursor& cursor = s.transport.editCursor;
    Block* block = cursor.block;
    uint32_t at = cursor.offset << s.document.frameShift;
    uint32_t rest = at <= block->length ? block->length - at : 0;
    if (rest >= piece) {
        std::memcpy(slot.lpData, block->data + at, piece);
        slot.dwBufferLength = piece;
        cursor.offset += piece >> s.document.frameShift;
        return true;
    }
    std::memcpy(slot.lpData, block->data + at, rest);
    slot.dwBufferLength = rest;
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
    s.transport.editCursor = CursorAt(s.chain, s.view.dividePoint, s.document.frameShift);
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

// The edit refill timer: one free slot filled from the cursor's block. Ends itself after the
// last block; ends the play when the chain behind the cursor has gone.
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
    WaveHeader* slot = NextFreeBuffer(s.ring);
    if (!slot) return;
    uint32_t piece = PieceBytes(s);
    if (piece == 0) {  // a slot too small for one frame: nothing can be sent
        w.KillTimer(TimerId::EditRefill);
        return;
    }
    if (!CopyPiece(s, *slot, piece)) w.KillTimer(TimerId::EditRefill);
    SubmitBuffer(s.ring);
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

