#pragma once
// The time edit's Enter. UI thread.
class WindowPort;

// The slider goes to the typed second, as if the user had moved it there. Text that does not
// parse changes nothing and stays as typed.
void EnterTime(WindowPort& w, const char* text);
