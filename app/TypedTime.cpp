#include "app/TypedTime.h"

#include <algorithm>
#include <cctype>

namespace {

// More digits than this in a whole part cannot be a time of a wave file.
constexpr int kMostWholeDigits = 9;

const char* SkipBlanks(const char* text) {
    while (*text == ' ' || *text == '\t')
        ++text;
    return text;
}

// Reads 1..limit digits at *text into *value; false when there are none or too many.
bool ReadDigits(const char*& text, int limit, uint64_t* value, int* count = nullptr) {
    uint64_t v = 0;
    int n = 0;
    for (; std::isdigit(static_cast<unsigned char>(*text)); ++text, ++n) {
        if (n == limit)
            return false;
        v = v * 10 + uint64_t(*text - '0');
    }
    *value = v;
    if (count)
        *count = n;
    return n > 0;
}

bool EndsHere(const char* text) { return *SkipBlanks(text) == '\0'; }

}  // namespace

bool FrameOfSecondsText(const char* text, uint32_t rate, uint64_t* frame) {
    text = SkipBlanks(text);
    uint64_t whole = 0;
    if (!ReadDigits(text, kMostWholeDigits, &whole))
        return false;
    uint64_t fraction = 0, scale = 1;
    if (*text == '.') {
        // Digits past the nanosecond change no frame at any rate the program opens.
        for (++text; std::isdigit(static_cast<unsigned char>(*text)); ++text)
            if (scale < 1000000000) {
                fraction = fraction * 10 + uint64_t(*text - '0');
                scale *= 10;
            }
    }
    if (!EndsHere(text))
        return false;
    *frame = whole * rate + fraction * rate / scale;
    return true;
}

bool SecondOfTimeText(const char* text, uint32_t* second) {
    text = SkipBlanks(text);
    uint64_t first = 0;
    if (!ReadDigits(text, kMostWholeDigits, &first))
        return false;
    if (*text == ':') {
        ++text;
        uint64_t seconds = 0;
        int digits = 0;
        if (!ReadDigits(text, 2, &seconds, &digits) || digits != 2 || seconds > 59 ||
            !EndsHere(text))
            return false;
        *second = uint32_t(std::min<uint64_t>(first * 60 + seconds, UINT32_MAX));
        return true;
    }
    if (*text == '.')
        for (++text; std::isdigit(static_cast<unsigned char>(*text));)
            ++text;
    if (!EndsHere(text))
        return false;
    *second = uint32_t(first);
    return true;
}
