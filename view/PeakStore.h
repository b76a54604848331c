#pragma once
// Smallest and largest sample per pixel column for two channels, kept between repaints.
#include <cstdint>

constexpr int16_t kPeakEndMarker = -32768;  // in max1: the first column after the data

struct PeakStore {
    void* allocation = nullptr;  // one zero-filled block: the four array addresses, then arrays
    int16_t* min1 = nullptr;
    int16_t* max1 = nullptr;
    int16_t* min2 = nullptr;
    int16_t* max2 = nullptr;
    int32_t peakWidth = 0;
};

// Makes the store for `width` columns, all zero. 1 on success; 0 leaves the store empty.
int CreatePeakStore(PeakStore& store, int32_t width);
void FreePeakStore(PeakStore& store);
