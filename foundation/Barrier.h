#ifndef VEK_FOUNDATION_BARRIER_H
#define VEK_FOUNDATION_BARRIER_H

#include <pthread.h>

#include "foundation/Convertible.h"
#include "foundation/Thread.h"

namespace VEKCOMMON {

// A level-triggered flag with its own lock and wake-up: raised, waited for
// and lowered. A raise stays until it is lowered, so a waiter that comes
// late still sees it. In shared mode the flag lives in memory that other
// processes can map.
class Barrier : public Common::NonCopyable {
public:
    Barrier(bool initiallyRaised, bool processShared);
    ~Barrier();

    // Results are the POSIX error of the lock or unlock; 0 on success.
    int Raise();
    int Lower();

    // Blocks until raised; does not lower it. False when the lock failed.
    bool Wait();
    // As Wait, up to an absolute deadline in seconds since the epoch; false
    // when a wait timed out.
    bool Wait(long deadline);

    // Only the owner tears the mutex and condition down.
    void SetOwner(bool isOwner);

private:
    struct Block {
        bool destroyed;
        bool raised;
        bool shared;
        pthread_mutex_t mutex;
        pthread_cond_t condition;
    };

    Block* block;
    bool owner;
};

// A worker thread and its caller that take turns through two barriers:
// exactly one of them runs at any time after launch. A concrete worker
// implements operator() and calls WaitForInputThread to hand control back.
class SynchronousProcess : public Threadable {
public:
    SynchronousProcess();
    // Ends and joins a worker that is still running, so it never outlives
    // the barriers it waits on.
    ~SynchronousProcess() override;

    SynchronousProcess(const SynchronousProcess&) = delete;
    SynchronousProcess& operator=(const SynchronousProcess&) = delete;

    // On the worker thread: hands control to the caller and waits for it to
    // come back; false when the caller ended the process.
    virtual bool WaitForInputThread();

private:
    friend class SynchronousProcessController;

    struct HandOver {
        HandOver() : toCaller(false, false), toWorker(false, false), keepRunning(true), thread(nullptr) {}
        Barrier toCaller;
        Barrier toWorker;
        bool keepRunning;
        Thread* thread;
    };

    HandOver* handOver;
};

// The caller's side of a SynchronousProcess.
class SynchronousProcessController {
public:
    // Starts the worker thread.
    static void LaunchSynchronousProcess(SynchronousProcess& process);
    // Waits until the worker hands control back.
    static bool WaitForSynchronousProcess(SynchronousProcess& process);
    // Hands control to the worker.
    static int ContinueSynchronousProcess(SynchronousProcess& process);
    // Tells the waiting worker to stop and joins it.
    static void EndSynchronousProcess(SynchronousProcess& process);
};

} // namespace VEKCOMMON

#endif
