// Edit play: sends the region in memory from the divide point to the output ring, runs the
// play mark and the point edit with the sound and, when "S" is on, scrolls the view along.
#include "playback/EditPlay.h"

#include <QSignalBlocker>
#include <algorithm>
#include <cstring>

#include "playback/FilePlay.h"
#include "shell/MainWindow.h"
#include "view/ViewPainting.h"

namespace {

constexpr uint32_t kEditPiece = 65536;  // bytes copied per refill tick at most

uint32_t FramesIn(const Block* block, int32_t frameShift) { return block->length >> frameShift; }

// The read cursor at `frame`. A frame on a block's end stays at that block's end (the next
// piece is empty); a frame past the chain starts at the region's beginning.
void LocateCursor(Session& s, uint32_t frame) {
    BlockChain& chain = s.chain;
    Block* block = chain.head.next;
    while (frame > FramesIn(block, s.document.frameShift)) {
        frame -= FramesIn(block, s.document.frameShift);
        block = block->next;
        if (block == &chain.head) {
            block = chain.head.next;
            frame = 0;
            break;
        }
    }
    s.transport.editBlock = block;
    s.transport.editOffset = frame;
}

// A divide or join closes the document, and then STOP does nothing, while the play may run
// on; a reload or close frees the chain behind the cursor. The cursor is used only while its
// block is still one of the chain's.
bool CursorInChain(const Session& s) {
    const Block* block = s.chain.head.next;
    for (int32_t i = 0; i < s.chain.count && block && block != &s.chain.head; ++i) {
        if (block == s.transport.editBlock) return true;
        block = block->next;
    }
    return false;
}

// Ends an edit play whose chain is gone, whether or not a document is open.
void EndLostEditPlay(MainWindow& window) {
    Session& s = window.session();
    EditPlayStopBranch(window);
    s.transport.editBlock = nullptr;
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
void FollowSound(MainWindow& window, uint32_t cur) {
    Session& s = window.session();
    uint32_t rate = s.document.rate;
    uint32_t zoom = s.view.zoom;
    uint32_t px = uint32_t(uint64_t(cur) * zoom / rate);
    s.view.viewStart = uint32_t(uint64_t(px) * rate / zoom);
    // A view narrower than the scroll tail shows nothing after the view start.
    int32_t width = ViewWidth(window);
    uint32_t w = width > kScrollTail ? uint32_t(uint64_t(width - kScrollTail) * rate / zoom) : 0;
    uint32_t regionLength = s.region.regionLength;
    if (uint64_t(s.view.viewStart) + w > regionLength)
        s.view.viewStart = regionLength > w ? regionLength - w : 0;
    window.SetScrollPosition(int(px));
}

}  // namespace

// EPLAY: plays the region from the divide point. Stops a running play through the command
// itself, so that EPLAY stays the pressed button.
void EditPlayCommand(MainWindow& window) {
    Session& s = window.session();
    if (s.chain.count == 0) {
        window.ClickStop();
        return;
    }
    if (s.transport.state != Stopped) StopCommand(window);
    s.transport.editPlayStart = s.view.dividePoint;
    LocateCursor(s, s.view.dividePoint);
    s.transport.state = EditPlay;
    RestartOutput(s.ring);
    window.StartTimer(3, 100);
    window.StartTimer(4, 67);
    window.Timer(3);
}

// "S": the view follows the sound or not; the button's look is kept in step.
void FollowCommand(MainWindow& window) {
    Session& s = window.session();
    s.transport.followPlay = s.transport.followPlay ? 0 : 1;
    if (window.followButton) {
        QSignalBlocker quiet(window.followButton);
        window.followButton->setChecked(s.transport.followPlay != 0);
    }
}

// Timer 3: one free slot filled from the cursor's block, never mixing two blocks. Ends itself
// after the last block; ends the play when the chain behind the cursor has gone.
void EditRefillTick(MainWindow& window) {
    Session& s = window.session();
    Transport& t = s.transport;
    if (t.editBlock == &s.chain.head) {
        window.KillTimer(3);
        return;
    }
    if (!CursorInChain(s)) {
        EndLostEditPlay(window);
        return;
    }
    WaveHeader* slot = NextFreeBuffer(s.ring);
    if (!slot) return;
    uint32_t piece = PieceBytes(s);
    if (piece == 0) {  // a slot too small for one frame: nothing can be sent
        window.KillTimer(3);
        return;
    }
    Block* block = t.editBlock;
    uint32_t at = t.editOffset << s.document.frameShift;
    uint32_t rest = at <= block->length ? block->length - at : 0;
    if (rest >= piece) {
        std::memcpy(slot->lpData, block->data + at, piece);
        slot->dwBufferLength = piece;
        t.editOffset += piece >> s.document.frameShift;
    } else {
        std::memcpy(slot->lpData, block->data + at, rest);
        slot->dwBufferLength = rest;
        t.editOffset = 0;
        t.editBlock = block->next;
        if (t.editBlock == &s.chain.head) window.KillTimer(3);
    }
    SubmitBuffer(s.ring);
}

// Timer 4: point edit, follow scrolling, play mark, the stop at the region's end, repaint.
void EditDisplayTick(MainWindow& window) {
    Session& s = window.session();
    uint32_t cur = PlayedFrames(s.ring) + s.transport.editPlayStart;
    window.ShowPoint(cur);
    if (s.transport.followPlay) FollowSound(window, cur);
    s.view.playMark = cur;
    if (cur >= s.region.regionLength) window.ClickStop();
    PaintView(window, 0);
}

// STOP's part for edit play: the play mark and the point edit go back to where the play
// started; timers 3 and 4 end.
void EditPlayStopBranch(MainWindow& window) {
    Session& s = window.session();
    s.view.playMark = s.transport.editPlayStart;
    window.ShowPoint(s.transport.editPlayStart);
    window.KillTimer(3);
    window.KillTimer(4);
}
