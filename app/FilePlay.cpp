// File play: reads the open document from the slider's second into the output ring, moves the
// slider and the time edit with the sound, and handles STOP and the slider's scroll codes.
#include "app/FilePlay.h"

#include <algorithm>
#include <cstdio>

#include "app/ScrollCodes.h"
#include "app/Session.h"
#include "app/Stop.h"
#include "app/WindowPort.h"

namespace {

constexpr int kFileTimerMs = 100;

// "%02d:%02d" of whole seconds. The buffer holds the minutes of any 32-bit count, so an
// absurd length shows in full instead of running past the end.
void ShowTime(WindowPort& w, uint32_t seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02u:%02u", seconds / 60, seconds % 60);
    w.SetTimeText(text);
}

// Puts the read position at `second` and remembers where the sample data ends, so that a
// chunk after the data is never played as sound. The end is clamped to the file's size.
void SeekToSecond(Session& s, uint32_t second) {
    Document& doc = s.document;
    uint32_t frame = second * doc.rate;
    uint64_t end = doc.dataOffset + doc.dataSize;
    uint64_t fileSize = 0;
    if (doc.readHandle.Size(&fileSize)) end = std::min(end, fileSize);
    s.transport.fileReadEnd = end;
    doc.readHandle.Seek(doc.dataOffset + uint64_t{frame} * doc.FrameBytes());
    s.transport.filePlayStart = frame;
}

void StartFileTimers(WindowPort& w) {
    w.StartTimer(TimerId::FileRefill, kFileTimerMs);
    w.StartTimer(TimerId::FileDisplay, kFileTimerMs);
}

// Bytes the next read may take: one piece (what a slot holds once converted), in whole frames,
// and no further than the end of the sample data.
uint32_t ReadLimit(const Session& s, uint64_t position) {
    const uint32_t frameBytes = s.document.FrameBytes();
    uint64_t left = position < s.transport.fileReadEnd ? s.transport.fileReadEnd - position : 0;
    left -= left % frameBytes;
    return uint32_t(std::min<uint64_t>(s.ring.sizes.pieceBytes, left));
}

// Reads the next piece into the free slot `slot`, converted, and submits it. False after the
// last read: the end of the sample data, a short or failed read, or a read handle that a
// divide or join has closed.
bool SendFilePiece(Session& s, WaveHeader& slot) {
    File& file = s.document.readHandle;
    OutputRing& ring = s.ring;
    uint64_t position = 0;
    uint32_t want = 0;
    uint32_t got = 0;
    if (file.IsOpen() && file.Position(&position)) {
        want = ReadLimit(s, position);
        if (want > 0) file.Read(ring.fileBytes.data(), want, &got);
    }
    FillSlot(ring, slot, ring.fileBytes.data(), got / s.document.FrameBytes());
    SubmitBuffer(ring);
    return want > 0 && got == want && position + got < s.transport.fileReadEnd;
}

}  // namespace

// FPLAY: plays from the slider's second. Stops a running play through the command itself,
// so that FPLAY stays the pressed button.
void FilePlayCommand(WindowPort& w) {
    Session& s = w.Records();
    if (!s.document.IsOpen()) {
        w.PressStop();
        return;
    }
    if (s.transport.state != Stopped) StopCommand(w);
    SeekToSecond(s, uint32_t(w.SliderSecond()));
    s.transport.state = FilePlay;
    RestartOutput(s.ring);
    StartFileTimers(w);
    FileRefillTick(w);
}

// The file refill timer: every free slot filled from the file, so that a tick keeps up with any
// rate and channel count. Ends itself on the last read.
void FileRefillTick(WindowPort& w) {
    Session& s = w.Records();
    while (WaveHeader* slot = NextFreeBuffer(s.ring)) {
        if (!SendFilePiece(s, *slot)) {
            w.KillTimer(TimerId::FileRefill);
            return;
        }
    }
}

// The file display timer: the slider and the time edit follow the second now sounding. Ends itself when the
// display reaches the file's last whole second.
void FileDisplayTick(WindowPort& w) {
    Session& s = w.Records();
    uint32_t rate = s.document.rate;
    uint32_t second = uint32_t((uint64_t(PlayedFrames(s.ring)) + s.transport.filePlayStart) / rate);
    // Moving the slider from here is not the user's move: no restart.
    w.ShowSliderSecond(int(second));
    ShowTime(w, second);
    if (second >= s.document.totalFrames / rate) w.KillTimer(TimerId::FileDisplay);
}

// The slider's scroll codes. A drag silences file play; a release, line or page move plays on
// from the new second. During edit play only the time edit changes.
void SliderMoved(WindowPort& w, int code, int position) {
    Session& s = w.Records();
    int value = (code == TB_THUMBPOSITION || code == TB_THUMBTRACK) ? position
                                                                    : w.SliderSecond();
    uint32_t second = uint32_t(std::max(value, 0));
    ShowTime(w, second);
    if (s.transport.state == EditPlay) return;
    FilePlayStopBranch(w);
    ResetOutput(s.ring);
    if (code == TB_THUMBTRACK || s.transport.state != FilePlay) return;
    SeekToSecond(s, second);
    StartFileTimers(w);
}
