#include "points/PartNames.h"

#include <array>
#include <cstdio>
#include <set>

namespace {

constexpr std::array<std::string_view, 5> kFields = {"{stem}", "{n}", "{label}", "{start}",
                                                     "{time}"};

std::string PaddedNumber(const PartNameFields& fields) {
    std::string digits = std::to_string(fields.number);
    const size_t width = size_t(PartNumberWidth(fields.partCount));
    if (digits.size() < width) digits.insert(0, width - digits.size(), '0');
    return digits;
}

std::string FieldValue(std::string_view field, const PartNameFields& fields) {
    if (field == "{stem}") return fields.stem;
    if (field == "{n}") return PaddedNumber(fields);
    if (field == "{label}") {
        const std::string label = SafeLabel(fields.label);
        return label.empty() ? PaddedNumber(fields) : label;
    }
    if (field == "{time}") return NameTime(fields.firstFrame, fields.rate);
    return std::to_string(fields.firstFrame);
}

}  // namespace

int PartNumberWidth(uint64_t partCount) {
    const int digits = int(std::to_string(partCount).size());
    return digits < 2 ? 2 : digits;
}

std::optional<std::string> TemplateFault(std::string_view nameTemplate) {
    return TemplateFaultOf(nameTemplate, {kFields.begin(), kFields.end()});
}

std::optional<std::string> TemplateFaultOf(std::string_view nameTemplate,
                                           const std::vector<std::string_view>& fields) {
    if (nameTemplate.empty() || nameTemplate == "." || nameTemplate == "..")
        return "--name needs a file name";
    if (nameTemplate.find('/') != std::string_view::npos)
        return "--name is the file name only; -o chooses the folder";
    for (size_t open = nameTemplate.find('{'); open != std::string_view::npos;
         open = nameTemplate.find('{', open + 1)) {
        const size_t close = nameTemplate.find('}', open);
        const std::string_view field = nameTemplate.substr(open, close - open + 1);
        bool known = false;
        for (std::string_view name : fields) known = known || field == name;
        if (close != std::string_view::npos && known) continue;
        std::string list;
        for (size_t i = 0; i < fields.size(); ++i)
            list += (i == 0 ? "" : i + 1 == fields.size() ? " and " : ", ") +
                    std::string(fields[i]);
        return "--name knows " + list + ", not " + std::string(field);
    }
    return std::nullopt;
}

std::string SafeLabel(std::string_view label) {
    if (label == "." || label == "..") return "";
    std::string safe(label);
    for (char& c : safe)
        if (c == '/' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '_';
    for (char& c : safe) {
        if (c != '.') break;
        c = '_';
    }
    return safe;
}

void NumberRepeatedLabels(std::vector<std::string>& labels) {
    std::set<std::string> taken(labels.begin(), labels.end()), seen;
    for (std::string& label : labels) {
        if (label.empty()) continue;
        if (seen.insert(label).second) continue;
        std::string numbered;
        for (uint64_t n = 2; taken.count(numbered = label + "-" + std::to_string(n)); ++n) {}
        taken.insert(numbered);
        label = numbered;
    }
}

std::string NameTime(uint64_t frame, uint32_t rate) {
    const uint64_t seconds = rate ? frame / rate : 0;
    const uint64_t millis = rate ? frame % rate * 1000 / rate : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%llu-%02llu-%02llu.%03llu",
                  (unsigned long long)(seconds / 3600), (unsigned long long)(seconds / 60 % 60),
                  (unsigned long long)(seconds % 60), (unsigned long long)millis);
    return text;
}

std::string FillTemplate(std::string_view nameTemplate, const std::vector<TemplateValue>& values) {
    std::string name;
    for (size_t at = 0; at < nameTemplate.size();) {
        bool replaced = false;
        for (const TemplateValue& value : values) {
            if (nameTemplate.substr(at, value.field.size()) != value.field) continue;
            name += value.value;
            at += value.field.size();
            replaced = true;
            break;
        }
        if (!replaced) name += nameTemplate[at++];
    }
    return name;
}

std::string PartName(std::string_view nameTemplate, const PartNameFields& fields) {
    if (nameTemplate.empty()) return fields.stem + "-" + PaddedNumber(fields) + ".wav";
    std::vector<TemplateValue> values;
    for (std::string_view field : kFields) values.push_back({field, FieldValue(field, fields)});
    return FillTemplate(nameTemplate, values);
}
