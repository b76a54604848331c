#include "cli/PartNames.h"

#include <array>

namespace {

constexpr std::array<std::string_view, 4> kFields = {"{stem}", "{n}", "{label}", "{start}"};

std::string PaddedNumber(const PartNameFields& fields) {
    std::string digits = std::to_string(fields.number);
    const size_t width = size_t(PartNumberWidth(fields.partCount));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string SafeLabel(const PartNameFields& fields) {
    std::string label = fields.label;
    for (char& c : label)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    if (label.empty() || label == "." || label == "..") return PaddedNumber(fields);
    return label;
}

std::string FieldValue(std::string_view field, const PartNameFields& fields) {
    if (field == "{stem}") return fields.stem;
    if (field == "{n}") return PaddedNumber(fields);
    if (field == "{label}") return SafeLabel(fields);
    return std::to_string(fields.firstFrame);
}

}  // namespace

int PartNumberWidth(uint64_t partCount) {
    const int digits = int(std::to_string(partCount).size());
    return digits < 2 ? 2 : digits;
}

std::optional<std::string> TemplateFault(std::string_view nameTemplate) {
    if (nameTemplate.empty() || nameTemplate == "." || nameTemplate == "..")
        return "--name needs a file name";
    if (nameTemplate.find('/') != std::string_view::npos)
        return "--name is the file name only; -o chooses the folder";
    for (size_t open = nameTemplate.find('{'); open != std::string_view::npos;
         open = nameTemplate.find('{', open + 1)) {
        const size_t close = nameTemplate.find('}', open);
        const std::string_view field = nameTemplate.substr(open, close - open + 1);
        bool known = false;
        for (std::string_view name : kFields) known = known || field == name;
        if (close == std::string_view::npos || !known)
            return "--name knows {stem}, {n}, {label} and {start}, not " + std::string(field);
    }
    return std::nullopt;
}

std::string PartName(std::string_view nameTemplate, const PartNameFields& fields) {
    if (nameTemplate.empty()) return fields.stem + "-" + PaddedNumber(fields) + ".wav";
    std::string name;
    for (size_t at = 0; at < nameTemplate.size();) {
        bool replaced = false;
        for (std::string_view field : kFields) {
            if (nameTemplate.substr(at, field.size()) != field) continue;
            name += FieldValue(field, fields);
            at += field.size();
            replaced = true;
            break;
        }
        if (!replaced) name += nameTemplate[at++];
    }
    return name;
}
