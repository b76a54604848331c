#include "points/TextLines.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

PointFileRead Refusal(PointFileFault fault, size_t line, std::string_view text) {
    PointFileRead read;
    read.fault = fault;
    read.line = line;
    read.text = std::string(text);
    return read;
}

std::vector<std::string_view> TextLines(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

std::string_view FirstWord(std::string_view text) {
    text = Trimmed(text);
    size_t end = 0;
    while (end < text.size() && !IsBlank(text[end])) ++end;
    return text.substr(0, end);
}

std::string_view AfterFirstWord(std::string_view text) {
    text = Trimmed(text);
    return Trimmed(text.substr(FirstWord(text).size()));
}

bool IsPlainDecimal(std::string_view text) {
    const size_t dot = text.find('.');
    if (dot == std::string_view::npos) return IsDigits(text);
    return IsDigits(text.substr(0, dot)) && IsDigits(text.substr(dot + 1));
}

std::string OneLineLabel(std::string_view label) {
    std::string line(label);
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    return line;
}
