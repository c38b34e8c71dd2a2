#include <gtest/gtest.h>

#include <atomic>
#include <ctime>
#include <vector>

#include "foundation/Thread.h"
#include "foundation/host/Clock.h"
#include "tests/foundation/SyncTestUtil.h"

namespace {

struct Work : Common::Synchronization::Threadable {
    std::atomic<bool> ran{false};
    std::atomic<bool> exited{false};
    std::atomic<bool> exitAfterBody{false};
    void operator()() override { ran = true; }
    void OnThreadExit() override {
        exitAfterBody = ran.load();
        exited = true;
    }
};

// A clock that never waits and reports the processor time it is told.
struct FakeClock : Common::Host::Clock {
    std::vector<std::uint32_t> sleeps;
    std::clock_t processor = 0;
    void SleepMilliseconds(std::uint32_t ms) override { sleeps.push_back(ms); }
    std::uint64_t MonotonicMilliseconds() override { return 0; }
    std::time_t Now() override { return 0; }
    bool LocalTime(std::time_t, std::tm&) override { return false; }
    std::clock_t ProcessorTime() override { return processor; }
};

struct ClockGuard {
    explicit ClockGuard(Common::Host::Clock* c) : previous(Common::Host::InstallClock(c)) {}
    ~ClockGuard() { Common::Host::InstallClock(previous); }
    Common::Host::Clock* previous;
};

} // namespace

TEST(Thread, RunsBodyThenExitAndJoinsOnce) {
    Work work;
    Common::Synchronization::Thread t(work);
    t.Join();
    EXPECT_TRUE(work.ran);
    EXPECT_TRUE(work.exited);
    EXPECT_TRUE(work.exitAfterBody);
    t.Join();  // nothing left to join
    EXPECT_FALSE(t == t);  // a joined thread equals nothing
}

TEST(Thread, LaunchRunsDetached) {
    static Work work;  // outlives the detached thread
    Common::Synchronization::Thread::Launch(work);
    EXPECT_TRUE(synctest::WaitForFlag(work.exited, synctest::kGetsThroughMs));
}

TEST(Thread, NamespacesShareOneImplementation) {
    Work work;
    VEKCOMMON::Thread t(work);
    Common::Synchronization::Thread& same = t;
    same.Join();
    EXPECT_TRUE(work.exited);
}

TEST(ThreadGroup, AddRemoveAndJoinAll) {
    Work a, b;
    Common::Synchronization::ThreadGroup group;
    group.JoinAll();  // empty: returns at once

    Common::Synchronization::Thread* ta = new Common::Synchronization::Thread(a);
    Common::Synchronization::Thread* tb = new Common::Synchronization::Thread(b);
    group.Add(ta);
    group.Add(tb);
    group.Add(ta);
    EXPECT_EQ(2u, group.size());

    Work c;
    Common::Synchronization::Thread outsider(c);
    group.Remove(&outsider);
    EXPECT_EQ(2u, group.size());
    outsider.Join();

    group.JoinAll();
    EXPECT_TRUE(a.exited && b.exited);
    EXPECT_FALSE(*ta == *tb);
    EXPECT_FALSE(*ta == *ta);
    EXPECT_EQ(2u, group.size());
    // The group deletes both.
}

// A joined thread equals no thread, not even itself. Matched by equality
// alone, it could be neither taken out of the group nor kept from being
// listed twice, and the group would then delete an object its caller
// deletes, or delete it twice.
TEST(ThreadGroup, JoinedThreadIsMatchedByItsObjectSoItIsNeverDeletedTwice) {
    Work a, b;
    Common::Synchronization::ThreadGroup group;
    Common::Synchronization::Thread* ta = new Common::Synchronization::Thread(a);
    Common::Synchronization::Thread* tb = new Common::Synchronization::Thread(b);
    group.Add(ta);
    group.Add(tb);
    group.JoinAll();

    group.Add(ta);  // listed once, now at the end
    EXPECT_EQ(2u, group.size());

    group.Remove(tb);
    EXPECT_EQ(1u, group.size());
    delete tb;
    // The group deletes ta, once.
}

TEST(Timer, MeasuresProcessorTime) {
    FakeClock fake;
    ClockGuard guard(&fake);
    fake.processor = 1000;
    Common::Synchronization::Timer timer;
    fake.processor = 1000 + CLOCKS_PER_SEC / 2;
    EXPECT_DOUBLE_EQ(0.5, timer.elapsedSeconds());
    timer.Reset();
    EXPECT_DOUBLE_EQ(0.0, timer.elapsedSeconds());
}

TEST(Sleep, GoesThroughTheHostClock) {
    FakeClock fake;
    ClockGuard guard(&fake);
    Common::Synchronization::Sleep(2000);
    const unsigned int ms = 0;
    VEKCOMMON::Sleep(ms);
    ASSERT_EQ(2u, fake.sleeps.size());
    EXPECT_EQ(2000u, fake.sleeps[0]);
    EXPECT_EQ(0u, fake.sleeps[1]);
}
