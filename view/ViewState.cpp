#include "view/ViewState.h"

#include <cstdio>

uint32_t LeadIn(uint32_t rate, uint32_t zoom) {
    return static_cast<uint32_t>(static_cast<uint64_t>(kViewStartColumn) * rate / zoom);
}

uint32_t ViewStartOfPosition(uint32_t position, uint32_t rate, uint32_t zoom) {
    return static_cast<uint32_t>(static_cast<uint64_t>(position) * rate / zoom);
}

int ScrollMaximum(uint32_t seconds, uint32_t zoom) {
    return static_cast<int>(seconds * zoom + kScrollTail);
}

void FormatPointText(char* out, size_t size, uint32_t frame, uint32_t regionStart,
                     uint32_t rate) {
    // Summed in double: a frame near the end of a long file plus its region start would wrap
    // in 32 bits.
    const double seconds = (static_cast<double>(frame) + regionStart) / rate;
    std::snprintf(out, size, "%2.3f", seconds);
}
