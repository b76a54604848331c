#include "points/PointText.h"

#include <charconv>
#include <cmath>

namespace {

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::optional<uint64_t> ToNumber(std::string_view digits) {
    if (!IsDigits(digits)) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return value;
}

// A field after a colon: exactly two digits, below 60.
std::optional<uint64_t> SixtiethField(std::string_view digits) {
    if (digits.size() != 2 || !IsDigits(digits)) return std::nullopt;
    const uint64_t value = uint64_t(digits[0] - '0') * 10 + uint64_t(digits[1] - '0');
    return value < 60 ? std::optional<uint64_t>(value) : std::nullopt;
}

// a × b + c, or nothing past 64 bits.
std::optional<uint64_t> MulAdd(uint64_t a, uint64_t b, uint64_t c) {
    uint64_t product = 0, sum = 0;
    if (__builtin_mul_overflow(a, b, &product) || __builtin_add_overflow(product, c, &sum))
        return std::nullopt;
    return sum;
}

std::optional<PointText> ParseTime(std::string_view text) {
    PointText point;
    const size_t dot = text.find('.');
    std::string_view clock = text.substr(0, dot);
    if (dot != std::string_view::npos) {
        point.decimals = std::string(text.substr(dot + 1));
        if (!IsDigits(point.decimals)) return std::nullopt;
    }
    // Split "H:MM:SS", "M:SS" or "S" at its colons; the first field may have any digits.
    std::string_view fields[3];
    int count = 0;
    for (;;) {
        if (count == 3) return std::nullopt;
        const size_t colon = clock.find(':');
        fields[count++] = clock.substr(0, colon);
        if (colon == std::string_view::npos) break;
        clock.remove_prefix(colon + 1);
    }
    std::optional<uint64_t> seconds = ToNumber(fields[0]);
    for (int i = 1; i < count && seconds; ++i) {
        const std::optional<uint64_t> field = SixtiethField(fields[i]);
        seconds = field ? MulAdd(*seconds, 60, *field) : std::nullopt;
    }
    if (!seconds) return std::nullopt;
    point.wholeSeconds = *seconds;
    return point;
}

}  // namespace

std::optional<uint64_t> PointText::Frames(uint32_t rate, Rounding rounding) const {
    if (isFrame) return frame;
    // floor(0.decimals × factor): multiply the decimal digits by the factor from the last digit
    // up, as by hand; once every digit is consumed, the carry is the whole part of the product,
    // and the product was whole exactly when no step left a remainder. With x = 0.decimals ×
    // rate, the nearest frame (halves up) is ⌊(⌊2x⌋ + 1) / 2⌋, so that takes the factor 2 × rate.
    const uint64_t factor = rounding == Rounding::Nearest ? 2ull * rate : rate;
    uint64_t carry = 0;
    bool remainder = false;
    for (auto digit = decimals.rbegin(); digit != decimals.rend(); ++digit) {
        const uint64_t product = uint64_t(*digit - '0') * factor + carry;
        remainder = remainder || product % 10 != 0;
        carry = product / 10;
    }
    if (rounding == Rounding::Nearest) carry = (carry + 1) / 2;
    if (rounding == Rounding::Up && remainder) ++carry;
    return MulAdd(wholeSeconds, rate, carry);
}

std::optional<PointText> ParsePoint(std::string_view text) {
    std::optional<PointText> point;
    if (!text.empty() && text.back() == 'f') {
        const std::optional<uint64_t> frame = ToNumber(text.substr(0, text.size() - 1));
        if (frame) {
            point.emplace();
            point->isFrame = true;
            point->frame = *frame;
        }
    } else {
        point = ParseTime(text);
    }
    if (point) point->spelled = std::string(text);
    return point;
}

std::optional<std::vector<PointText>> ParsePointList(std::string_view text) {
    std::vector<PointText> points;
    for (;;) {
        const size_t comma = text.find(',');
        std::optional<PointText> point = ParsePoint(text.substr(0, comma));
        if (!point) return std::nullopt;
        points.push_back(std::move(*point));
        if (comma == std::string_view::npos) return points;
        text.remove_prefix(comma + 1);
    }
}

std::optional<double> ParseDecibels(std::string_view text) {
    for (const char* unit : {"dB", "db", "DB", "Db"})
        if (text.size() > 2 && text.ends_with(unit)) text.remove_suffix(2);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    double value = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(value) || value > 0)
        return std::nullopt;
    return value;
}
