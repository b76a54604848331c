#include "view/ZoomList.h"

#include <cstdio>

namespace {

constexpr uint32_t kDivisors11025[] = {1,   3,   5,   7,   9,    15,   21,   25,   35,
                                       45,  49,  63,  75,  105,  147,  175,  225,  245,
                                       315, 441, 525, 735, 1225, 1575, 2205, 3675, 11025};
constexpr uint32_t kDivisors16000[] = {1,   2,   4,    5,    8,    10,   16,   20,
                                       25,  32,  40,   50,   64,   80,   100,  125,
                                       128, 160, 200,  250,  320,  400,  500,  640,
                                       800, 1000, 1600, 2000, 3200, 4000, 8000, 16000};

// Every list starts above this many pixels per second.
constexpr uint32_t kSmallestZoomAbove = 19;

template <size_t N>
void AppendMultiples(std::vector<uint32_t>& values, uint32_t m, const uint32_t (&divisors)[N]) {
    for (uint32_t d : divisors)
        if (m * d > kSmallestZoomAbove) values.push_back(m * d);
}

}  // namespace

std::vector<uint32_t> ZoomValues(uint32_t rate) {
    std::vector<uint32_t> values;
    if (rate % 16000 == 0) {
        AppendMultiples(values, rate / 16000, kDivisors16000);
    } else if (rate >= 11025) {
        AppendMultiples(values, rate / 11025, kDivisors11025);
    } else {
        // No table serves a rate this low: offer its own divisors, so that a column still
        // covers a whole number of frames.
        for (uint32_t d = kSmallestZoomAbove + 1; d <= rate; ++d)
            if (rate % d == 0) values.push_back(d);
    }
    return values;
}

std::string ZoomEntryText(uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%5u", value);
    return text;
}

uint32_t ZoomFromText(const char* text, uint32_t rate, uint32_t current) {
    while (*text == ' ' || *text == '\t') ++text;
    uint64_t value = 0;
    for (; *text >= '0' && *text <= '9'; ++text) {
        value = value * 10 + static_cast<uint32_t>(*text - '0');
        if (value >= rate) return rate;
    }
    if (value == 0) return current;
    return static_cast<uint32_t>(value);
}
