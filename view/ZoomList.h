#pragma once
// The zoom values offered for a rate, and the rule that turns the zoom box's text into zoom.
#include <cstdint>
#include <string>
#include <vector>

// The values in ascending order: multiples of the divisors of 16,000 or 11,025 above 19, or,
// for a rate neither table serves, every divisor of the rate above 19.
std::vector<uint32_t> ZoomValues(uint32_t rate);
// The entry selected after a rebuild.
constexpr int kDefaultZoomEntry = 5;
// An entry's text: "%5d".
std::string ZoomEntryText(uint32_t value);
// zoom from an entry's text (leading blanks skipped), cut to the rate; `current` kept when the
// text holds no positive value, so zoom never becomes 0.
uint32_t ZoomFromText(const char* text, uint32_t rate, uint32_t current);
