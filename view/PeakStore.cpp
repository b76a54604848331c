#include "view/PeakStore.h"

#include <cstdlib>

// A width of 0 (a minimised window) makes a valid store without columns: a token block is
// allocated all the same, so callers never need a special case for it.
int CreatePeakStore(PeakStore& store, int32_t width) {
    FreePeakStore(store);
    if (width < 0) return 0;
    const size_t entries = size_t{kMaxChannels} * static_cast<size_t>(width);
    void* block = std::calloc(1, 2 * entries * sizeof(int16_t) + sizeof(int16_t));
    if (block == nullptr) return 0;
    store.allocation = block;
    store.min = static_cast<int16_t*>(block);
    store.max = store.min + entries;
    store.peakWidth = width;
    return 1;
}

void FreePeakStore(PeakStore& store) {
    std::free(store.allocation);
    store = PeakStore{};
}
