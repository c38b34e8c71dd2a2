#include "foundation/allocation/SmallBlocks.h"

#include <pthread.h>
#include <sys/mman.h>

#include <atomic>
#include <cstdint>

namespace Common {

namespace {

const std::size_t kGrain = 16;
const std::size_t kClasses = SmallBlocks::kLargest / kGrain;
const std::size_t kPage = 64 * 1024;
// Address space only: pages are made accessible as they are handed out.
const std::size_t kReserve = std::size_t(16) << 30;
const std::size_t kCommitStep = std::size_t(4) << 20;
const std::size_t kPages = kReserve / kPage;

struct FreeBlock {
    FreeBlock* next;
};

// Page space nobody carves from any more, kept in its own first bytes.
struct Span {
    Span* next;
    char* end;
};

// What a thread takes blocks of one class from: its free list, then the
// rest of its page.
struct Lane {
    FreeBlock* free;
    char* cursor;
    char* end;
};

// A thread's state: its end is registered before it keeps any block.
enum ThreadState : unsigned char { THREAD_NEW = 0, THREAD_RUNNING, THREAD_ENDED };

struct ThreadCache {
    Lane lanes[kClasses];
    ThreadState state;
};

// Trivial to construct and destroy, so usable until the thread is gone.
__attribute__((tls_model("initial-exec"))) thread_local ThreadCache t_cache;

pthread_mutex_t g_lock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<std::uintptr_t> g_base{0};
// Under g_lock.
bool g_reserved = false;
char* g_next = nullptr;
char* g_committed = nullptr;
char* g_limit = nullptr;
FreeBlock* g_free[kClasses];
Span* g_spans[kClasses];
// The class of every page handed out; read without the lock, since a
// block reaches another thread only after its page was recorded.
unsigned char g_pageClass[kPages];

std::size_t blockBytes(std::size_t c) { return (c + 1) * kGrain; }

class Locked {
public:
    Locked() { pthread_mutex_lock(&g_lock); }
    ~Locked() { pthread_mutex_unlock(&g_lock); }
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
};

bool reserveLocked() {
    if (g_reserved)
        return g_limit != nullptr;
    g_reserved = true;
    void* range = mmap(nullptr, kReserve, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (range == MAP_FAILED)
        return false;
    g_next = g_committed = static_cast<char*>(range);
    g_limit = g_next + kReserve;
    g_base.store(reinterpret_cast<std::uintptr_t>(range), std::memory_order_release);
    return true;
}

// A page of its own for class c, or nullptr when the range is spent.
char* newPageLocked(std::size_t c) {
    if (!reserveLocked() || g_next == g_limit)
        return nullptr;
    if (g_next == g_committed) {
        const std::size_t left = static_cast<std::size_t>(g_limit - g_committed);
        const std::size_t step = left < kCommitStep ? left : kCommitStep;
        if (mprotect(g_committed, step, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        g_committed += step;
    }
    char* page = g_next;
    g_pageClass[static_cast<std::size_t>(page - reinterpret_cast<char*>(g_base.load(std::memory_order_relaxed))) /
                kPage] = static_cast<unsigned char>(c);
    g_next += kPage;
    return page;
}

// Page space for class c: left by an ended thread, else a new page.
bool spaceLocked(std::size_t c, char*& cursor, char*& end) {
    if (Span* span = g_spans[c]) {
        g_spans[c] = span->next;
        cursor = reinterpret_cast<char*>(span);
        end = span->end;
        return true;
    }
    char* page = newPageLocked(c);
    if (!page)
        return false;
    cursor = page;
    end = page + kPage;
    return true;
}

void keepSpanLocked(std::size_t c, char* cursor, char* end) {
    if (!cursor || end - cursor < static_cast<std::ptrdiff_t>(blockBytes(c)))
        return;
    Span* span = reinterpret_cast<Span*>(cursor);
    span->next = g_spans[c];
    span->end = end;
    g_spans[c] = span;
}

void* take(Lane& lane, std::size_t c) {
    if (FreeBlock* block = lane.free) {
        lane.free = block->next;
        return block;
    }
    const std::size_t bytes = blockBytes(c);
    if (lane.end - lane.cursor >= static_cast<std::ptrdiff_t>(bytes)) {
        char* block = lane.cursor;
        lane.cursor += bytes;
        return block;
    }
    return nullptr;
}

// A thread that ended (or is ending) takes and gives under the lock.
void* takeShared(std::size_t c) {
    Locked locked;
    if (FreeBlock* block = g_free[c]) {
        g_free[c] = block->next;
        return block;
    }
    char* cursor = nullptr;
    char* end = nullptr;
    if (!spaceLocked(c, cursor, end))
        return nullptr;
    keepSpanLocked(c, cursor + blockBytes(c), end);
    return cursor;
}

void giveShared(std::size_t c, FreeBlock* block) {
    Locked locked;
    block->next = g_free[c];
    g_free[c] = block;
}

// At the thread's end its blocks and page space go to the shared lists.
void retire(ThreadCache& cache) {
    Locked locked;
    for (std::size_t c = 0; c < kClasses; ++c) {
        Lane& lane = cache.lanes[c];
        if (FreeBlock* head = lane.free) {
            FreeBlock* tail = head;
            while (tail->next)
                tail = tail->next;
            tail->next = g_free[c];
            g_free[c] = head;
        }
        keepSpanLocked(c, lane.cursor, lane.end);
        lane = Lane{nullptr, nullptr, nullptr};
    }
    cache.state = THREAD_ENDED;
}

struct Retirer {
    ~Retirer() { retire(t_cache); }
};
thread_local Retirer t_retirer;

// False once the thread is ending: it then takes and gives under the lock.
bool running(ThreadCache& cache) {
    if (cache.state == THREAD_NEW) {
        cache.state = THREAD_RUNNING;
        // Its first use registers the thread's end.
        static_cast<void>(&t_retirer);
    }
    return cache.state == THREAD_RUNNING;
}

__attribute__((noinline)) void* refill(ThreadCache& cache, std::size_t c) {
    if (!running(cache))
        return takeShared(c);
    Lane& lane = cache.lanes[c];
    {
        Locked locked;
        if (g_free[c]) {
            lane.free = g_free[c];
            g_free[c] = nullptr;
        } else if (!spaceLocked(c, lane.cursor, lane.end)) {
            return nullptr;
        }
    }
    return take(lane, c);
}

std::size_t classOf(const void* p) {
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(p) - g_base.load(std::memory_order_relaxed);
    return g_pageClass[offset / kPage];
}

} // namespace

void* SmallBlocks::allocate(std::size_t size) {
    if (size > kLargest)
        return nullptr;
    const std::size_t c = size == 0 ? 0 : (size - 1) / kGrain;
    ThreadCache& cache = t_cache;
    if (void* block = take(cache.lanes[c], c))
        return block;
    return refill(cache, c);
}

bool SmallBlocks::owns(const void* p) {
    const std::uintptr_t base = g_base.load(std::memory_order_acquire);
    return base != 0 && reinterpret_cast<std::uintptr_t>(p) - base < kReserve;
}

void SmallBlocks::release(void* p) {
    const std::size_t c = classOf(p);
    FreeBlock* block = static_cast<FreeBlock*>(p);
    ThreadCache& cache = t_cache;
    if (cache.state != THREAD_RUNNING && !running(cache)) {
        giveShared(c, block);
        return;
    }
    Lane& lane = cache.lanes[c];
    block->next = lane.free;
    lane.free = block;
}

std::size_t SmallBlocks::sizeOf(const void* p) { return blockBytes(classOf(p)); }

} // namespace Common
