#pragma once
// The point edit's text. UI thread.
#include <cstdint>

class WindowPort;

// Shows region-relative `frame` as seconds of the file in the point edit.
void ShowPoint(WindowPort& w, uint32_t frame);
