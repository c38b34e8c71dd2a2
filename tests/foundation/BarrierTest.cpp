/*
 * Checks two ways for threads to wait for each other. A Barrier remembers that it was raised, so a
 * waiter gets through whether the raise comes before or during its wait, in one process or across
 * a fork. A SynchronousProcess runs a worker thread that takes turns with its caller: launch, wait
 * for the hand-over, write the input, continue, wait again, read the result, end. The worker's
 * plain fields carry data between the two threads without a lock, which works only while each side
 * touches them in its own turn.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <ctime>
#include <string>
#include <vector>

#include "foundation/Barrier.h"
#include "tests/foundation/SyncTestUtil.h"

using VEKCOMMON::Barrier;
using VEKCOMMON::SynchronousProcess;
using VEKCOMMON::SynchronousProcessController;

namespace {

struct Raiser : VEKCOMMON::Threadable {
    // Only a reference is kept, so the barrier must outlive the thread; the test joins the thread
    // before the barrier leaves scope.
    explicit Raiser(Barrier& b) : barrier(b) {}
    void operator()() override { barrier.Raise(); }
    Barrier& barrier;
};

} // namespace

TEST(Barrier, RaiseIsRememberedUntilLowered) {
    // The first argument is the initial state, the second asks for sharing between processes.
    Barrier b(false, false);
    EXPECT_EQ(0, b.Raise());
    EXPECT_EQ(0, b.Raise());
    EXPECT_TRUE(b.Wait());
    EXPECT_TRUE(b.Wait());  // waiting does not lower it
    EXPECT_EQ(0, b.Lower());
    EXPECT_FALSE(b.Wait(0));  // lowered, deadline long past

    Barrier raised(true, false);
    EXPECT_TRUE(raised.Wait());
    EXPECT_TRUE(raised.Wait(0));  // raised at entry: no wait, no time-out
}

TEST(Barrier, WaitWakesWhenAnotherThreadRaises) {
    Barrier b(false, false);
    Raiser raiser(b);
    VEKCOMMON::Thread t(raiser);
    // The deadline is an absolute time in seconds, hence now plus 600. A lost wake-up fails the
    // test after ten minutes instead of hanging it.
    EXPECT_TRUE(b.Wait(static_cast<long>(std::time(nullptr)) + 600));
    t.Join();

    Barrier late(false, false);
    Raiser second(late);
    VEKCOMMON::Thread t2(second);
    EXPECT_TRUE(late.Wait());
    t2.Join();
}

TEST(Barrier, SharedModeWorksAcrossProcesses) {
    Barrier b(false, true);
    // fork gives the child a copy of ordinary memory, so its raise reaches the parent only if the
    // barrier's state lies in shared memory.
    pid_t child = fork();
    ASSERT_NE(-1, child);
    if (child == 0) {
        // The parent still waits on the barrier, so the child gives up ownership before using it.
        // _exit then skips destructors and the test runner's exit handlers.
        b.SetOwner(false);
        b.Raise();
        _exit(0);
    }
    EXPECT_TRUE(b.Wait(static_cast<long>(std::time(nullptr)) + 600));
    int status = 0;
    EXPECT_EQ(child, waitpid(child, &status, 0));
}

TEST(Barrier, NonOwnerReleasesOnlyItsBlock) {
    Barrier* b = new Barrier(true, false);
    b->SetOwner(false);
    delete b;  // frees the block, leaves the primitives alone
    SUCCEED();
}

namespace {

// A worker like the console's command executor: each unit of work doubles
// the input; an odd input first asks the caller a question.
class Doubler : public SynchronousProcess {
public:
    void operator()() override {
        Enter("worker start");
        Leave();
        // Each call hands the turn to the caller and blocks until the caller continues or ends the
        // process; false means ended.
        while (WaitForInputThread()) {
            Enter("worker input " + std::to_string(input));
            if (input % 2 != 0) {
                // Must be set before the hand-over below, because the caller looks at it as soon
                // as its own wait returns.
                question = true;
                Leave();
                const bool going = WaitForInputThread();
                Enter("worker answer " + answer);
                question = false;
                // Ended while the question was pending: leave before result is written, so it
                // keeps its old value.
                if (!going)
                    break;
            }
            result = input * 2;
            Leave();
        }
        Enter("worker loop end");
        Leave();
    }

    void OnThreadExit() override { exited = true; }

    // Each side marks the stretch it runs; overlapping stretches mean the
    // two threads ran at once.
    void Enter(const std::string& what) {
        // The atomic increment returns the new count, so anything but 1 means the other side is
        // inside its stretch too.
        if (++running != 1)
            overlapped = true;
        // The vector has no lock of its own; strict alternation keeps the two threads from
        // appending together.
        log.push_back(what);
    }
    void Leave() { --running; }

    int input = 0;
    int result = 0;
    bool question = false;
    std::string answer;
    std::vector<std::string> log;
    std::atomic<int> running{0};
    std::atomic<bool> overlapped{false};
    std::atomic<bool> exited{false};
};

} // namespace

TEST(SynchronousProcess, CallerAndWorkerStrictlyAlternate) {
    Doubler worker;
    SynchronousProcessController::LaunchSynchronousProcess(worker);
    EXPECT_TRUE(SynchronousProcessController::WaitForSynchronousProcess(worker));
    for (int i = 2; i <= 6; i += 2) {
        worker.Enter("caller sends " + std::to_string(i));
        worker.input = i;
        worker.Leave();
        EXPECT_EQ(0, SynchronousProcessController::ContinueSynchronousProcess(worker));
        EXPECT_TRUE(SynchronousProcessController::WaitForSynchronousProcess(worker));
        worker.Enter("caller reads " + std::to_string(worker.result));
        worker.Leave();
    }
    // Ending makes the worker's pending wait return false, so it logs its last entry and exits
    // before this call returns.
    SynchronousProcessController::EndSynchronousProcess(worker);
    EXPECT_TRUE(worker.exited);
    EXPECT_FALSE(worker.overlapped);
    const std::vector<std::string> expected = {
        "worker start",
        "caller sends 2", "worker input 2", "caller reads 4",
        "caller sends 4", "worker input 4", "caller reads 8",
        "caller sends 6", "worker input 6", "caller reads 12",
        "worker loop end",
    };
    EXPECT_EQ(expected, worker.log);
}

TEST(SynchronousProcess, QuestionRoundTrip) {
    Doubler worker;
    SynchronousProcessController::LaunchSynchronousProcess(worker);
    ASSERT_TRUE(SynchronousProcessController::WaitForSynchronousProcess(worker));
    worker.input = 3;
    SynchronousProcessController::ContinueSynchronousProcess(worker);
    SynchronousProcessController::WaitForSynchronousProcess(worker);
    ASSERT_TRUE(worker.question);
    EXPECT_EQ(0, worker.result);  // the work waits for the answer
    worker.answer = "y";
    SynchronousProcessController::ContinueSynchronousProcess(worker);
    SynchronousProcessController::WaitForSynchronousProcess(worker);
    EXPECT_FALSE(worker.question);
    EXPECT_EQ(6, worker.result);
    SynchronousProcessController::EndSynchronousProcess(worker);
    EXPECT_FALSE(worker.overlapped);
    // Entry 0 is the start, entry 1 the input 3, entry 2 the answer.
    EXPECT_EQ("worker answer y", worker.log[2]);
}

TEST(SynchronousProcess, EndWhileWorkerWaits) {
    // Ended at the first hand-over and while a question is pending.
    for (int pendingQuestion = 0; pendingQuestion < 2; ++pendingQuestion) {
        Doubler worker;
        SynchronousProcessController::LaunchSynchronousProcess(worker);
        ASSERT_TRUE(SynchronousProcessController::WaitForSynchronousProcess(worker));
        if (pendingQuestion) {
            worker.input = 1;
            SynchronousProcessController::ContinueSynchronousProcess(worker);
            SynchronousProcessController::WaitForSynchronousProcess(worker);
            ASSERT_TRUE(worker.question);
        }
        SynchronousProcessController::EndSynchronousProcess(worker);
        EXPECT_TRUE(worker.exited);
        EXPECT_EQ("worker loop end", worker.log.back());
        // Input 1 would have given 2, but the unanswered question stops the work before the
        // doubling.
        EXPECT_EQ(0, worker.result);
    }
}

namespace {
struct Idle : SynchronousProcess {
    void operator()() override {
        while (WaitForInputThread()) {
        }
    }
};
} // namespace

// Destroyed while its worker still waits, the process ends and joins the
// worker first, so no thread is left waiting on freed barriers.
TEST(SynchronousProcess, DestroyingALaunchedProcessEndsItSoNoWorkerWaitsOnFreedBarriers) {
    // On the heap, so that the test chooses the moment of destruction.
    Idle* worker = new Idle;
    SynchronousProcessController::LaunchSynchronousProcess(*worker);
    ASSERT_TRUE(SynchronousProcessController::WaitForSynchronousProcess(*worker));
    delete worker;  // returns: the worker was ended and joined, nothing leaks
    SUCCEED();
}
