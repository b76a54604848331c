#include "meta/TimecodeNotes.h"

#include <charconv>
#include <optional>

namespace {

// The text of the element `name` ("<NAME>text</…"), or nothing.
std::optional<std::string_view> ElementText(std::string_view xml, std::string_view name) {
    const std::string open = "<" + std::string(name) + ">";
    const size_t start = xml.find(open);
    if (start == std::string_view::npos) return std::nullopt;
    const size_t from = start + open.size();
    const size_t end = xml.find('<', from);
    if (end == std::string_view::npos) return std::nullopt;
    return xml.substr(from, end - from);
}

std::optional<uint64_t> ElementNumber(std::string_view xml, std::string_view name) {
    const auto text = ElementText(xml, name);
    if (!text) return std::nullopt;
    uint64_t value = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size() || value > UINT32_MAX)
        return std::nullopt;
    return value;
}

void NoteIxml(std::string_view xml, uint64_t startShift, FixupReport& report) {
    const auto high = ElementNumber(xml, "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_HI");
    const auto low = ElementNumber(xml, "TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_LO");
    const bool mentioned = xml.find("<TIMESTAMP_SAMPLES_SINCE_MIDNIGHT_") != std::string_view::npos ||
                           xml.find("<BWF_TIME_REFERENCE_") != std::string_view::npos ||
                           xml.find("<TIMECODE_") != std::string_view::npos;
    if (!(high && low) && !mentioned) return;
    report.push_back({.note = FixupNote::Stale, .chunk = "iXML", .field = "timecode",
                      .before = high && low ? std::to_string(*high << 32 | *low) : "",
                      .shiftFrames = startShift});
}

// The time value of an XMP start timecode, written as an attribute or as an element.
std::string_view XmpTimeValue(std::string_view xmp, size_t from) {
    const std::string_view key = "xmpDM:timeValue";
    const size_t at = xmp.find(key, from);
    if (at == std::string_view::npos) return {};
    const size_t open = xmp.find_first_of("\"'>", at + key.size());
    if (open == std::string_view::npos) return {};
    const char close = xmp[open] == '>' ? '<' : xmp[open];
    const size_t end = xmp.find(close, open + 1);
    if (end == std::string_view::npos) return {};
    return xmp.substr(open + 1, end - open - 1);
}

void NoteXmp(std::string_view xmp, uint64_t startShift, FixupReport& report) {
    const size_t at = xmp.find("xmpDM:startTimecode");
    if (at == std::string_view::npos) return;
    const std::string_view value = XmpTimeValue(xmp, at);
    report.push_back({.note = FixupNote::Stale, .chunk = "XMP", .field = "startTimecode",
                      .before = std::string(value), .shiftFrames = startShift});
}

}  // namespace

void NoteStaleTimecode(const Chunk& chunk, uint64_t startShift, FixupReport& report) {
    if (startShift == 0) return;
    const std::string_view text(reinterpret_cast<const char*>(chunk.body.data()),
                                chunk.body.size());
    if (HasId(chunk, "iXML")) NoteIxml(text, startShift, report);
    if (HasId(chunk, "_PMX")) NoteXmp(text, startShift, report);
}
