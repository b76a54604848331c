#pragma once
// File names of the parts of a split: "{stem}-{n}.wav" by default, or a template of the whole
// name with {stem}, {n}, {label}, {start} and {time}. {n} counts from 1, zero-padded to the
// width of the number of parts, at least 2 digits, so the names sort in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What one part's name is made of.
struct PartNameFields {
    std::string stem;       // the source's name without its extension
    uint64_t number = 1;    // 1-based
    uint64_t partCount = 1; // all parts of the split, kept or not
    std::string label;      // the label of the part; empty for none
    uint64_t firstFrame = 0;
    uint32_t rate = 0;      // frames per second, for {time}
};

// Digits of {n} for a split into `partCount` parts: at least 2.
int PartNumberWidth(uint64_t partCount);

// Checks a --name template: only the five fields in braces, no folder in it, not empty.
// Returns nothing when it is sound, else a line for the user.
std::optional<std::string> TemplateFault(std::string_view nameTemplate);
// The same for a template whose fields are `fields` ("{stem}", …), for names made as part names
// are.
std::optional<std::string> TemplateFaultOf(std::string_view nameTemplate,
                                           const std::vector<std::string_view>& fields);

// One field of a name template and what it stands for.
struct TemplateValue {
    std::string_view field;  // "{stem}"
    std::string value;
};
// `nameTemplate` with each field in `values` replaced by its value; other text stays.
std::string FillTemplate(std::string_view nameTemplate, const std::vector<TemplateValue>& values);

// A label as it may stand in a file name (it comes from a file, so it must not lead the part
// into another folder, hide it or give it a reserved name): '/' and control characters made
// '_', and so are dots at its start. Empty for an empty label, "." and "..": those parts are
// named by {n}.
std::string SafeLabel(std::string_view label);

// Numbers the labels that repeat, in order: the second "Intro" becomes "Intro-2", the third
// "Intro-3", skipping any that another label already is. Empty labels stay empty.
void NumberRepeatedLabels(std::vector<std::string>& labels);

// "0-01-23.456": `frame` at `rate` as hours, minutes, seconds and milliseconds (down), in a
// form a file name can hold.
std::string NameTime(uint64_t frame, uint32_t rate);

// The name of a part. `nameTemplate` empty means the default "{stem}-{n}.wav". {label} is the
// label made safe (SafeLabel), or {n} when there is none.
std::string PartName(std::string_view nameTemplate, const PartNameFields& fields);
