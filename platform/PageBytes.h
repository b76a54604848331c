#pragma once
// Byte buffers that begin on a page. The kernel copies between the page cache and a buffer far
// faster when the buffer is aligned: reads and writes of 256 KiB through a buffer 16 bytes past a
// page, where malloc puts blocks that large, took 1.6 times as long as through an aligned one.
// Every buffer that a file's samples pass through in bulk is one of these.
#include <cstddef>
#include <cstdint>
#include <new>
#include <vector>

template <typename T>
struct PageAlignedAllocator {
    using value_type = T;
    static constexpr std::align_val_t kPage{4096};

    PageAlignedAllocator() = default;
    template <typename U>
    PageAlignedAllocator(const PageAlignedAllocator<U>&) {}
    T* allocate(size_t count) { return static_cast<T*>(::operator new(count * sizeof(T), kPage)); }
    void deallocate(T* p, size_t) { ::operator delete(p, kPage); }
    template <typename U>
    bool operator==(const PageAlignedAllocator<U>&) const {
        return true;
    }
};

using PageBytes = std::vector<uint8_t, PageAlignedAllocator<uint8_t>>;

// This thread's buffer for copies and scans of file data, kept from call to call: a split into
// many parts would otherwise map and fill one afresh for every part (an aligned block that large
// is mapped on its own, and unmapped when freed). One user at a time: nothing that holds it
// calls another.
inline PageBytes& ThreadPageBuffer() {
    thread_local PageBytes buffer;
    return buffer;
}
