#pragma once
// File names of the parts of a split: "{stem}-{n}.wav" by default, or a template of the whole
// name with {stem}, {n}, {label} and {start}. {n} counts from 1, zero-padded to the width of
// the number of parts, at least 2 digits, so the names sort in order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// What one part's name is made of.
struct PartNameFields {
    std::string stem;       // the source's name without its extension
    uint64_t number = 1;    // 1-based
    uint64_t partCount = 1; // all parts of the split, kept or not
    std::string label;      // the cue label where the part starts; empty for none
    uint64_t firstFrame = 0;
};

// Digits of {n} for a split into `partCount` parts: at least 2.
int PartNumberWidth(uint64_t partCount);

// Checks a --name template: only the four fields in braces, no folder in it, not empty.
// Returns nothing when it is sound, else a line for the user.
std::optional<std::string> TemplateFault(std::string_view nameTemplate);

// The name of a part. `nameTemplate` empty means the default "{stem}-{n}.wav". A label takes
// the place of {label} with '/' and control characters made '_' (it comes from the file,
// and must not lead the part into another folder); an empty label, "." or ".." gives {n}.
std::string PartName(std::string_view nameTemplate, const PartNameFields& fields);
