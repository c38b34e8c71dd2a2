/*
 * Checks that the recursive mutex opens only at its owner's last unlock and ignores unlocks from
 * others, and that the scoped lock releases however its block is left. Because an owner can always
 * lock a recursive mutex again, the state is probed from a second thread: a Contender locks,
 * raises a flag and unlocks, while the test waits a limited time for that flag.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>

#include "foundation/Mutex.h"
#include "foundation/Thread.h"
#include "tests/foundation/SyncTestUtil.h"

using Common::Synchronization::ProcessMutex;
using Common::Synchronization::RecursiveProcessMutex;
using Common::Synchronization::ScopedMutexLock;

namespace {

// Takes the mutex on its own thread and reports when it got in.
template <class M>
struct Contender : Common::Synchronization::Threadable {
    explicit Contender(M& m) : mutex(m) {}
    void operator()() override {
        mutex.Lock();
        entered = true;
        mutex.Unlock();
    }
    M& mutex;
    // Atomic because the contender's thread sets it while the test's thread polls it.
    std::atomic<bool> entered{false};
};

struct ForeignUnlock : Common::Synchronization::Threadable {
    explicit ForeignUnlock(RecursiveProcessMutex& m) : mutex(m) {}
    void operator()() override { mutex.Unlock(); }
    RecursiveProcessMutex& mutex;
};

// With the caller holding m at one level: another thread stays out until
// the caller's last unlock, then gets in.
void ExpectHeldUntilLastUnlock(RecursiveProcessMutex& m) {
    // The thread works on this object, so it must be joined before the object goes out of scope.
    Contender<RecursiveProcessMutex> other(m);
    Common::Synchronization::Thread t(other);
    EXPECT_FALSE(synctest::WaitForFlag(other.entered, synctest::kStaysBlockedMs));
    // Runs even if the expectation above failed; otherwise the contender could stay blocked and
    // the join would hang.
    m.Unlock();
    EXPECT_TRUE(synctest::WaitForFlag(other.entered, synctest::kGetsThroughMs));
    t.Join();
}

// Another thread can take the mutex now.
template <class M>
void ExpectFree(M& m) {
    Contender<M> other(m);
    Common::Synchronization::Thread t(other);
    EXPECT_TRUE(synctest::WaitForFlag(other.entered, synctest::kGetsThroughMs));
    t.Join();
}

} // namespace

TEST(RecursiveProcessMutex, OwnerMustUnlockAsOftenAsItLocked) {
    RecursiveProcessMutex m;
    m.Lock();
    m.Lock();
    m.Lock();
    m.Unlock();
    m.Unlock();
    ExpectHeldUntilLastUnlock(m);
}

TEST(RecursiveProcessMutex, UnlockByNonOwnerChangesNothing) {
    RecursiveProcessMutex m;
    m.Lock();
    m.Lock();
    ForeignUnlock foreign(m);
    Common::Synchronization::Thread f(foreign);
    f.Join();

    // Had the foreign unlock counted, this would be the last level and the contender would get in
    // too early.
    m.Unlock();  // the owner still holds one level
    ExpectHeldUntilLastUnlock(m);
}

TEST(RecursiveProcessMutex, UnlockOfUnownedMutexChangesNothing) {
    RecursiveProcessMutex m;
    // A stray unlock must not be counted in advance: the single lock that follows has to hold, and
    // a single unlock has to free it.
    m.Unlock();
    m.Lock();
    ExpectHeldUntilLastUnlock(m);
}

TEST(ScopedMutexLock, ReleasesOnEveryWayOut) {
    RecursiveProcessMutex recursive;
    try {
        ScopedMutexLock<RecursiveProcessMutex> lock(recursive);
        // Unwinding destroys the lock before the handler runs, so the mutex is already free when
        // it is probed.
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    ExpectFree(recursive);

    ProcessMutex plain;
    auto early = [&plain](bool leave) {
        ScopedMutexLock<ProcessMutex> lock(plain);
        if (leave)
            return 1;
        return 2;
    };
    EXPECT_EQ(1, early(true));
    ExpectFree(plain);
    EXPECT_EQ(0, plain.Lock());
    EXPECT_EQ(0, plain.Unlock());
}
