#include "view/PeakStore.h"

#include <cstdlib>

// A width of 0 (a minimised window) makes a valid store without columns: the table alone is
// allocated, so callers never need a special case for it.
int CreatePeakStore(PeakStore& store, int32_t width) {
    FreePeakStore(store);
    if (width < 0) return 0;
    const size_t columns = static_cast<size_t>(width);
    void* block = std::calloc(1, 4 * sizeof(int16_t*) + 4 * columns * sizeof(int16_t));
    if (block == nullptr) return 0;
    int16_t** table = static_cast<int16_t**>(block);
    int16_t* arrays = reinterpret_cast<int16_t*>(table + 4);
    for (size_t k = 0; k < 4; ++k) table[k] = arrays + k * columns;
    store.allocation = block;
    store.min1 = table[0];
    store.max1 = table[1];
    store.min2 = table[2];
    store.max2 = table[3];
    store.peakWidth = width;
    return 1;
}

void FreePeakStore(PeakStore& store) {
    std::free(store.allocation);
    store = PeakStore{};
}
