/*
 * Tests the mutexes and their scoped lock by letting a second thread compete for them. The test
 * thread brings the mutex into some state, starts a contender and watches its flag: clear for a
 * while means the mutex is still held, set means it was free. Runnables and mutexes are used by
 * reference, so each thread is joined before they go out of scope.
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
    // Atomic because the test thread polls it while the contender runs.
    std::atomic<bool> entered{false};
};

struct ForeignUnlock : Common::Synchronization::Threadable {
    explicit ForeignUnlock(RecursiveProcessMutex& m) : mutex(m) {}
    void operator()() override { mutex.Unlock(); }
    RecursiveProcessMutex& mutex;
};

} // namespace

TEST(RecursiveProcessMutex, OwnerMustUnlockAsOftenAsItLocked) {
    RecursiveProcessMutex m;
    m.Lock();
    m.Lock();
    m.Lock();
    Contender<RecursiveProcessMutex> other(m);
    Common::Synchronization::Thread t(other);
    m.Unlock();
    m.Unlock();
    // An expectation that does not stop the test, so the last unlock and the join still run if it
    // fails.
    EXPECT_FALSE(synctest::WaitForFlag(other.entered, synctest::kStaysBlockedMs));
    m.Unlock();
    EXPECT_TRUE(synctest::WaitForFlag(other.entered, synctest::kGetsThroughMs));
    t.Join();
}

TEST(RecursiveProcessMutex, UnlockByNonOwnerChangesNothing) {
    RecursiveProcessMutex m;
    m.Lock();
    m.Lock();
    ForeignUnlock foreign(m);
    Common::Synchronization::Thread f(foreign);
    // Joined first, so the foreign unlock is over before the owner gives up a level.
    f.Join();

    m.Unlock();  // the owner still holds one level
    Contender<RecursiveProcessMutex> other(m);
    Common::Synchronization::Thread t(other);
    EXPECT_FALSE(synctest::WaitForFlag(other.entered, synctest::kStaysBlockedMs));
    m.Unlock();
    EXPECT_TRUE(synctest::WaitForFlag(other.entered, synctest::kGetsThroughMs));
    t.Join();
}

TEST(RecursiveProcessMutex, UnlockOfUnownedMutexChangesNothing) {
    RecursiveProcessMutex m;
    m.Unlock();
    // Had the stray unlock pushed a count to -1, this lock would only bring it back to 0 and the
    // contender would get in.
    m.Lock();
    Contender<RecursiveProcessMutex> other(m);
    Common::Synchronization::Thread t(other);
    EXPECT_FALSE(synctest::WaitForFlag(other.entered, synctest::kStaysBlockedMs));
    m.Unlock();
    EXPECT_TRUE(synctest::WaitForFlag(other.entered, synctest::kGetsThroughMs));
    t.Join();
}

TEST(ScopedMutexLock, ReleasesOnEveryWayOut) {
    RecursiveProcessMutex recursive;
    try {
        ScopedMutexLock<RecursiveProcessMutex> lock(recursive);
        throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    // The check needs another thread, since a recursive mutex left locked would still admit its
    // owner.
    Contender<RecursiveProcessMutex> afterThrow(recursive);
    Common::Synchronization::Thread t1(afterThrow);
    EXPECT_TRUE(synctest::WaitForFlag(afterThrow.entered, synctest::kGetsThroughMs));
    t1.Join();

    ProcessMutex plain;
    auto early = [&plain](bool leave) {
        ScopedMutexLock<ProcessMutex> lock(plain);
        if (leave)
            return 1;
        return 2;
    };
    // The result 1 confirms that the early return was taken.
    EXPECT_EQ(1, early(true));
    Contender<ProcessMutex> afterReturn(plain);
    Common::Synchronization::Thread t2(afterReturn);
    EXPECT_TRUE(synctest::WaitForFlag(afterReturn.entered, synctest::kGetsThroughMs));
    t2.Join();
    EXPECT_EQ(0, plain.Lock());
    EXPECT_EQ(0, plain.Unlock());
}
