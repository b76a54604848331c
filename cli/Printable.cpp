#include "cli/Printable.h"

#include <cstdio>

std::string Printable(std::string_view text) {
    std::string shown;
    for (char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7f) {
            shown += c;
            continue;
        }
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned(byte));
        shown += escaped;
    }
    return shown;
}
