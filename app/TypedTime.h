#pragma once
// Times as the user types them into the point edit and the time edit. Any thread.
#include <cstdint>

// Seconds: digits, optionally a '.' and more digits, blanks around. The frame at that time at
// `rate`, rounded down, in *frame; false when the text is not such a number.
bool FrameOfSecondsText(const char* text, uint32_t rate, uint64_t* frame);
// "m:ss" or seconds (a fraction is dropped), blanks around; false when the text is neither.
bool SecondOfTimeText(const char* text, uint32_t* second);
