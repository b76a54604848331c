#pragma once
// The time text of the view's labels: minutes, two-digit seconds and milliseconds.
#include <cstddef>
#include <cstdint>

// "m:ss.mmm" of absolute frame `frame` at `rate` frames per second, into a buffer of `size`
// bytes; milliseconds are truncated, computed exactly in 64 bits. Any thread.
void FormatTimeText(char* out, size_t size, uint32_t frame, uint32_t rate);
