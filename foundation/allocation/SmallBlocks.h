#ifndef VEK_FOUNDATION_ALLOCATION_SMALLBLOCKS_H
#define VEK_FOUNDATION_ALLOCATION_SMALLBLOCKS_H

// Small blocks in size classes of 16 bytes, carved from pages of one
// reserved address range. Each thread keeps its own free list per class,
// so an allocation or a release is a pop or a push; a page holds one class
// for good, so nothing is split, merged or searched. A thread that ends
// hands its lists and its unused page space to the next thread that runs
// short.

#include <cstddef>

namespace Common {

class SmallBlocks {
public:
    // The largest block served; larger sizes are the caller's to allocate.
    static const std::size_t kLargest = 1024;

    // A block of at least size bytes, aligned to 16; nullptr when size is
    // over kLargest or the range cannot be had (the caller then falls back).
    static void* allocate(std::size_t size);

    // True when p came from allocate.
    static bool owns(const void* p);

    // Returns a block that allocate gave; any thread may release it.
    static void release(void* p);

    // The usable size of a block that allocate gave.
    static std::size_t sizeOf(const void* p);
};

} // namespace Common

#endif
