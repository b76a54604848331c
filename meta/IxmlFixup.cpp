#include "meta/IxmlFixup.h"

#include <charconv>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace {

constexpr std::string_view kHigh = "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI";
constexpr std::string_view kLow = "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO";
constexpr std::string_view kRate = "TIMESTAMP_SAMPLE_RATE";

// A decimal number of 32 bits written as an element's text: where its digits lie in the document.
struct Number {
    size_t at = 0, digits = 0;
    uint32_t value = 0;
    bool padded = false;  // written with leading zeros
};

std::string_view Text(const Chunk& chunk) {
    return {reinterpret_cast<const char*>(chunk.body.data()), chunk.body.size()};
}

// The number that is the text of the first element `name` ("<NAME> 123 </…"), blanks around it
// allowed; nothing when there is none or its text is anything else.
std::optional<Number> ElementNumber(std::string_view xml, std::string_view name) {
    const std::string open = "<" + std::string(name) + ">";
    const size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t from = xml.find_first_not_of(" \t\r\n", start + open.size());
    if (from == std::string_view::npos) return std::nullopt;
    Number number;
    number.at = from;
    const auto [end, error] = std::from_chars(xml.data() + from, xml.data() + xml.size(),
                                              number.value);
    const size_t after = size_t(end - xml.data());
    const size_t close = xml.find_first_not_of(" \t\r\n", after);
    if (error != std::errc() || close == std::string_view::npos || xml[close] != '<')
        return std::nullopt;
    number.digits = after - from;
    number.padded = number.digits > 1 && xml[from] == '0';
    return number;
}

std::string Written(uint32_t value, const Number& like) {
    const std::string digits = std::to_string(value);
    if (!like.padded || digits.size() >= like.digits) return digits;
    return std::string(like.digits - digits.size(), '0') + digits;
}

// The shift in samples at the document's own timestamp rate.
uint64_t ShiftAtTimestampRate(std::string_view xml, uint64_t startShift, uint32_t rate) {
    const std::optional<Number> own = ElementNumber(xml, kRate);
    if (rate == 0 || !own || own->value == 0 || own->value == rate) return startShift;
    const unsigned __int128 scaled = (unsigned __int128)startShift * own->value + rate / 2;
    return uint64_t(scaled / rate);
}

}  // namespace

bool FixIxml(Chunk& ixml, uint64_t startShift, uint32_t rate, FixupReport& report) {
    if (startShift == 0) return true;
    const std::string_view xml = Text(ixml);
    const std::optional<Number> high = ElementNumber(xml, kHigh), low = ElementNumber(xml, kLow);
    if (!high || !low) return false;
    const uint64_t before = uint64_t{high->value} << 32 | low->value;
    const uint64_t shift = ShiftAtTimestampRate(xml, startShift, rate);
    if (before > UINT64_MAX - shift) return false;
    const uint64_t after = before + shift;
    struct Rewrite {
        Number number;
        uint32_t value;
    } rewrites[] = {{*high, uint32_t(after >> 32)}, {*low, uint32_t(after)}};
    // The later number first, so that the place of the earlier one still holds.
    if (rewrites[0].number.at < rewrites[1].number.at) std::swap(rewrites[0], rewrites[1]);
    std::string text(xml);
    for (const Rewrite& r : rewrites)
        text.replace(r.number.at, r.number.digits, Written(r.value, r.number));
    ixml.body.assign(text.begin(), text.end());
    report.push_back({.chunk = "iXML", .field = "timestamp", .before = std::to_string(before),
                      .after = std::to_string(after)});
    return true;
}
