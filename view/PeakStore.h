#pragma once
// Smallest and largest display value per pixel column and channel lane, kept between repaints.
#include <cstdint>

#include "wave/SampleFormat.h"

constexpr int16_t kPeakEndMarker = -32768;  // in lane 0's max: the first column after the data

// Room for every channel a format may have, so a store outlives any file shown in it. Lane
// `lane` of the minima is the peakWidth entries from min + lane × peakWidth; the maxima alike.
struct PeakStore {
    void* allocation = nullptr;  // one zero-filled block holding both arrays
    int16_t* min = nullptr;      // kMaxChannels × peakWidth entries
    int16_t* max = nullptr;
    int32_t peakWidth = 0;

    int16_t* Min(int lane) const { return min + int64_t{lane} * peakWidth; }
    int16_t* Max(int lane) const { return max + int64_t{lane} * peakWidth; }
};

// Makes the store for `width` columns, all zero. 1 on success; 0 leaves the store empty.
int CreatePeakStore(PeakStore& store, int32_t width);
void FreePeakStore(PeakStore& store);
