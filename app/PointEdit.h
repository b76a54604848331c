#pragma once
// The point edit's and the time edit's texts: shown from the records, and typed by the user.
// UI thread.
#include <cstdint>

class WindowPort;

// Shows region-relative `frame` as seconds of the file in the point edit.
void ShowPoint(WindowPort& w, uint32_t frame);

// Seconds as typed: digits, optionally a '.' and more digits, blanks around. The frame at that
// time at `rate`, rounded down, in *frame; false when the text is not such a number.
bool FrameOfSecondsText(const char* text, uint32_t rate, uint64_t* frame);
// "m:ss" or seconds (a fraction is dropped), blanks around; false when the text is neither.
bool SecondOfTimeText(const char* text, uint32_t* second);

// Enter in the point edit: with a region loaded, the typed second of the file becomes the divide
// point and the play mark, rounded and kept in the region as a click is, and the view repaints.
// Text that does not parse changes nothing and stays as typed.
void EnterPoint(WindowPort& w, const char* text);
// Enter in the time edit: the slider goes to the typed second, as if the user had moved it
// there. Text that does not parse changes nothing and stays as typed.
void EnterTime(WindowPort& w, const char* text);
