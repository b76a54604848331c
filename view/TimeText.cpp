#include "view/TimeText.h"

#include <cstdio>

void FormatTimeText(char* out, size_t size, uint32_t frame, uint32_t rate) {
    const uint64_t minutes = frame / rate / 60;
    const uint64_t ms = (uint64_t{frame} * 1000 - minutes * 60000 * rate) / rate;
    std::snprintf(out, size, "%u:%02u.%03u", static_cast<unsigned>(minutes),
                  static_cast<unsigned>(ms / 1000), static_cast<unsigned>(ms % 1000));
}
