#pragma once
// Text read from a file, made safe to print on a terminal: bytes below 0x20 and 0x7f (which a
// terminal would act on) shown as \xNN; everything else, UTF-8 included, as it is.
#include <string>
#include <string_view>

std::string Printable(std::string_view text);
