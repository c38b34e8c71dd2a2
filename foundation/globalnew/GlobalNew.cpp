// The program's global operator new and delete: small blocks from the
// size-class lists, anything larger from malloc.

#include <cstdlib>
#include <new>

#include <malloc.h>

#include "foundation/allocation/SmallBlocks.h"

namespace {

// Larger blocks come from one malloc arena for every thread: a block one
// thread frees is there for all, so a report's helper threads do not hold
// memory of their own beside the main one.
const int kOneArena = mallopt(M_ARENA_MAX, 1);

void* fetch(std::size_t size) {
    if (void* block = Common::SmallBlocks::allocate(size))
        return block;
    for (;;) {
        if (void* block = std::malloc(size == 0 ? 1 : size))
            return block;
        std::new_handler handler = std::get_new_handler();
        if (!handler)
            throw std::bad_alloc();
        handler();
    }
}

void* fetchOrNull(std::size_t size) noexcept {
    try {
        return fetch(size);
    } catch (...) {
        return nullptr;
    }
}

void drop(void* block) noexcept {
    if (!block)
        return;
    if (Common::SmallBlocks::owns(block))
        Common::SmallBlocks::release(block);
    else
        std::free(block);
}

} // namespace

void* operator new(std::size_t size) { return fetch(size); }
void* operator new[](std::size_t size) { return fetch(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return fetchOrNull(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return fetchOrNull(size); }
void operator delete(void* block) noexcept { drop(block); }
void operator delete[](void* block) noexcept { drop(block); }
void operator delete(void* block, std::size_t) noexcept { drop(block); }
void operator delete[](void* block, std::size_t) noexcept { drop(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { drop(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { drop(block); }
