#pragma once
// The point edit's text: shown from the records, and typed by the user. UI thread.
#include <cstdint>

class WindowPort;

// Shows region-relative `frame` as seconds of the file in the point edit.
void ShowPoint(WindowPort& w, uint32_t frame);

// Enter in the point edit: with a region loaded, the typed second of the file becomes the divide
// point and the play mark, rounded and kept in the region as a click is, and the view repaints.
// Text that does not parse changes nothing and stays as typed.
void EnterPoint(WindowPort& w, const char* text);
