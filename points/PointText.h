#pragma once
// Points and lengths as the user types them, turned into frames exactly: "123456f" is a frame
// index; "83.5", "1:23.456" and "1:02:03.25" are times (seconds, minutes:seconds,
// hours:minutes:seconds). A typed time becomes the frame at or before it, floor(time × rate);
// a time read from a file the nearest frame; a least length the frame at or after it. Each is
// worked out from the decimal digits themselves, so no binary rounding can move a cut by a
// frame. Pure functions; safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// How a time between two frames becomes one: down (typed points), to the nearest with halves
// up (times read from files), or up (least lengths).
enum class Rounding { Down, Nearest, Up };

// One point as written: either a frame index or a time of whole seconds plus decimals.
struct PointText {
    bool isFrame = false;
    uint64_t frame = 0;          // when isFrame
    uint64_t wholeSeconds = 0;   // when a time: hours × 3600 + minutes × 60 + seconds
    std::string decimals;        // the digits after the decimal point, as typed
    std::string spelled;         // the whole text, for messages

    // The frame this point names at `rate` frames per second; nothing when it does not fit
    // in 64 bits.
    std::optional<uint64_t> Frames(uint32_t rate, Rounding rounding = Rounding::Down) const;
};

// Reads one point or length. Nothing when the text is not one of the forms above: empty,
// a sign, a stray character, a field after a colon that is not two digits below 60, a
// decimal point without digits on both sides, more than two colons, or a number past 64 bits.
std::optional<PointText> ParsePoint(std::string_view text);

// Reads a comma-separated list of points ("1:00,2:30.5,441000f"); nothing when any item is
// bad or empty.
std::optional<std::vector<PointText>> ParsePointList(std::string_view text);

// Reads a level as a silence threshold is given: "-50", "-50dB" or "-12.5 dB", at or below
// 0 dBFS. Nothing for any other text.
std::optional<double> ParseDecibels(std::string_view text);
