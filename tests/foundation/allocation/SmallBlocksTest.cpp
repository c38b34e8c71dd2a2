/*
 * Tests a small-block allocator through its static calls allocate, release, owns and sizeOf. The
 * single-threaded tests check size, alignment, ownership and reuse; the threaded ones check that
 * released blocks and unused page space pass from an ended thread to others, and that blocks stay
 * separate under concurrent use. Overlap is detected by filling blocks with a marker byte and
 * comparing it before release. The allocator's state outlasts a single test, so a test may be
 * handed blocks that an earlier one released.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

#include "foundation/allocation/SmallBlocks.h"

using Common::SmallBlocks;

namespace {

bool aligned16(const void* p) { return reinterpret_cast<std::uintptr_t>(p) % 16 == 0; }

// A block filled with a byte of its own, checked before it is released.
struct Filled {
    unsigned char* block;
    std::size_t size;
    unsigned char mark;
};

bool intact(const Filled& f) {
    for (std::size_t i = 0; i < f.size; ++i)
        if (f.block[i] != f.mark)
            return false;
    return true;
}

} // namespace

TEST(SmallBlocks, EverySizeGetsAnAlignedBlockOfItsOwnThatHoldsItsBytes) {
    std::vector<Filled> blocks;
    for (std::size_t size = 0; size <= SmallBlocks::kLargest; ++size) {
        void* p = SmallBlocks::allocate(size);
        ASSERT_NE(p, nullptr) << size;
        EXPECT_TRUE(SmallBlocks::owns(p));
        EXPECT_TRUE(aligned16(p)) << size;
        const std::size_t usable = SmallBlocks::sizeOf(p);
        EXPECT_GE(usable, size == 0 ? 1 : size);
        // With the check above, this bounds rounding to less than 16 spare bytes: a request for 33
        // may get 33 to 48. Size 0 counts as 1, so it gets 1 to 16.
        EXPECT_LT(usable, size + 16 + (size == 0 ? 1 : 0));
        // Neighbouring sizes differ by 7 here, and since 7 is odd a mark repeats only after 256
        // sizes.
        const unsigned char mark = static_cast<unsigned char>(size * 7 + 1);
        // Filling all usable bytes, not just the requested ones, makes a too large sizeOf spill
        // into another block.
        std::memset(p, mark, usable);
        blocks.push_back({static_cast<unsigned char*>(p), usable, mark});
    }
    // Checking waits until all blocks are written, so damage done by a later fill is seen too.
    for (const Filled& f : blocks) {
        EXPECT_TRUE(intact(f)) << f.size;
        SmallBlocks::release(f.block);
    }
}

TEST(SmallBlocks, LargerSizesAndOtherMemoryAreNotItsOwn) {
    EXPECT_EQ(SmallBlocks::allocate(SmallBlocks::kLargest + 1), nullptr);
    EXPECT_EQ(SmallBlocks::allocate(std::size_t(1) << 20), nullptr);
    void* heap = std::malloc(64);
    int onStack = 0;
    EXPECT_FALSE(SmallBlocks::owns(heap));
    EXPECT_FALSE(SmallBlocks::owns(&onStack));
    EXPECT_FALSE(SmallBlocks::owns(nullptr));
    std::free(heap);
}

TEST(SmallBlocks, AReleasedBlockIsHandedOutAgainForItsClass) {
    void* first = SmallBlocks::allocate(40);
    SmallBlocks::release(first);
    // 33 to 48 bytes share a class.
    EXPECT_EQ(SmallBlocks::allocate(48), first);
    // Released before the next request, so the block is free when 49 bytes are asked for and only
    // its class keeps it from being returned.
    SmallBlocks::release(first);
    void* other = SmallBlocks::allocate(49);
    EXPECT_NE(other, first);
    SmallBlocks::release(other);
}

TEST(SmallBlocks, BlocksReleasedByAnotherThreadOrLeftByAnEndedOneAreUsedAgain) {
    const std::size_t size = 1000;
    std::vector<void*> made;
    std::thread maker([&] {
        for (int i = 0; i < 100; ++i)
            made.push_back(SmallBlocks::allocate(size));
    });
    maker.join();
    // Released here, kept in this thread's list.
    for (void* p : made) {
        ASSERT_NE(p, nullptr);
        SmallBlocks::release(p);
    }
    // Holds addresses only, so it stays valid for comparison after the blocks are released.
    std::set<void*> mine(made.begin(), made.end());
    std::vector<void*> again;
    for (std::size_t i = 0; i < made.size(); ++i)
        again.push_back(SmallBlocks::allocate(size));
    for (void* p : again)
        EXPECT_EQ(mine.count(p), 1u);

    // A thread that ends with blocks in its list hands them on.
    std::thread holder([&] {
        for (void* p : again)
            SmallBlocks::release(p);
    });
    holder.join();
    std::size_t reused = 0;
    std::thread taker([&] {
        std::vector<void*> taken;
        for (std::size_t i = 0; i < again.size(); ++i)
            taken.push_back(SmallBlocks::allocate(size));
        // Release starts only after all allocations, otherwise one block could come back
        // repeatedly and be counted more than once.
        for (void* p : taken) {
            reused += mine.count(p);
            SmallBlocks::release(p);
        }
    });
    taker.join();
    EXPECT_EQ(reused, again.size());
}

TEST(SmallBlocks, AnEndedThreadsUnusedPageSpaceIsCarvedByTheNext) {
    const std::size_t size = 1024;
    char* first = nullptr;
    std::thread one([&] { first = static_cast<char*>(SmallBlocks::allocate(size)); });
    one.join();
    ASSERT_NE(first, nullptr);
    // The next thread takes whatever blocks of the class were released
    // before, then goes on in the first thread's page.
    bool neighbour = false;
    std::thread two([&] {
        // Blocks are kept until the search ends; releasing each at once would hand the same one
        // back and never reach the page's unused space.
        std::vector<void*> taken;
        for (int i = 0; i < 1000000 && !neighbour; ++i) {
            void* p = SmallBlocks::allocate(size);
            if (!p)
                break;
            taken.push_back(p);
            // The first block is still held, so carving on in its page yields the address 1024
            // bytes after it.
            neighbour = p == first + size;
        }
        for (void* p : taken)
            SmallBlocks::release(p);
    });
    two.join();
    EXPECT_TRUE(neighbour);
    SmallBlocks::release(first);
}

TEST(SmallBlocks, ThreadsAllocatingAndReleasingTogetherNeverShareABlock) {
    const int threads = 8;
    std::vector<std::thread> workers;
    // One element per worker, written by that worker alone and read after the joins, so no lock is
    // needed.
    std::vector<int> faults(threads, 0);
    // Blocks cross threads: each worker releases half of what it made and
    // passes the rest to the next worker through a slot of its own.
    std::vector<std::vector<Filled> > passed(threads);
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &faults, &passed] {
            std::vector<Filled> live;
            unsigned int seed = 12345u + static_cast<unsigned int>(t);
            for (int round = 0; round < 20000; ++round) {
                seed = seed * 1103515245u + 12345u;
                // The low bits of this kind of generator repeat quickly, so they are shifted out.
                // The result runs from 0 to kLargest inclusive.
                const std::size_t size = (seed >> 8) % (SmallBlocks::kLargest + 1);
                void* p = SmallBlocks::allocate(size);
                if (!p) {
                    ++faults[t];
                    continue;
                }
                const unsigned char mark = static_cast<unsigned char>(t * 31 + round);
                std::memset(p, mark, size);
                live.push_back({static_cast<unsigned char*>(p), size, mark});
                // The 65th live block triggers a release, so the list falls back to 64.
                if (live.size() > 64) {
                    // Copied first, because the erase below shifts the later elements down.
                    const Filled f = live[seed % live.size()];
                    live.erase(live.begin() + static_cast<std::ptrdiff_t>(seed % live.size()));
                    if (!intact(f))
                        ++faults[t];
                    SmallBlocks::release(f.block);
                }
            }
            passed[t] = live;
        });
    }
    for (std::thread& w : workers)
        w.join();
    workers.clear();
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([t, &faults, &passed] {
            // All lists are complete once the first workers are joined. Worker 7 wraps round to
            // list 0, so each list is released exactly once.
            for (const Filled& f : passed[(t + 1) % threads]) {
                if (!intact(f))
                    ++faults[t];
                SmallBlocks::release(f.block);
            }
        });
    }
    for (std::thread& w : workers)
        w.join();
    for (int t = 0; t < threads; ++t)
        EXPECT_EQ(faults[t], 0) << t;
}
