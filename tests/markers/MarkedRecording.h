#pragma once
// A recording with three markers, as a field recorder leaves one: 48 kHz 24-bit stereo, 40 s of
// a tone that swells and pauses for a second every ten, a bext chunk with its timecode, and a cue
// chunk with three points in the pauses, labelled "Verse", "Chorus" and "Outro" (the last one a
// region). For the window's tests and its run as a user runs it.
#include <cstdint>

#include "tests/support/RiffBuilder.h"

constexpr uint32_t kMarkedRate = 48000, kMarkedSeconds = 40;
constexpr uint32_t kMarkers[] = {9 * kMarkedRate + 24000, 19 * kMarkedRate + 24000,
                                 29 * kMarkedRate + 24000};

RiffBuilder MarkedRecording();
