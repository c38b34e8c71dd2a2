#ifndef VEK_FOUNDATION_THREAD_H
#define VEK_FOUNDATION_THREAD_H

#include <pthread.h>

#include <ctime>

#include "foundation/List.h"

namespace Common {
namespace Synchronization {

// The work a thread runs: operator() is the body, OnThreadExit follows it.
class Threadable {
public:
    virtual ~Threadable() {}
    virtual void operator()() = 0;
    virtual void OnThreadExit() {}
};

// A thread that starts on its work object at construction. The work object
// must outlive the thread's return from OnThreadExit.
class Thread {
public:
    explicit Thread(Threadable& work);
    // Detaches a thread that was never joined; it runs on by itself.
    ~Thread();

    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Waits for the thread and releases it; a second Join does nothing.
    void Join();

    // Both still joinable and the same thread.
    bool operator==(const Thread& other) const;
    bool operator!=(const Thread& other) const { return !(*this == other); }

    // Starts one more thread on the work object, keeping no handle to it.
    static void Launch(Threadable& work);

private:
    pthread_t* handle;
};

// Threads joined together. The group owns the Thread objects it still holds
// when it is destroyed.
class ThreadGroup {
public:
    ThreadGroup();
    ~ThreadGroup();

    ThreadGroup(const ThreadGroup&) = delete;
    ThreadGroup& operator=(const ThreadGroup&) = delete;

    // Lists the thread once, at the end.
    void Add(Thread* thread);
    // Forgets the thread without destroying it.
    void Remove(Thread* thread);
    // Joins every thread in order; the entries stay.
    void JoinAll();
    // Forgets every thread without joining or destroying it.
    void Clear();

    std::size_t size() const { return threads.size(); }

private:
    list<Thread*> threads;
};

// Processor time of the whole process since the last reset (not wall time).
class Timer {
public:
    Timer();
    void Reset();
    double elapsedSeconds() const;

private:
    std::clock_t start;
};

// Suspends the calling thread, through the host clock.
void Sleep(unsigned int milliseconds);

} // namespace Synchronization
} // namespace Common

// The application's names for the same thread helpers.
namespace VEKCOMMON {
using Common::Synchronization::Sleep;
using Common::Synchronization::Thread;
using Common::Synchronization::ThreadGroup;
using Common::Synchronization::Threadable;
} // namespace VEKCOMMON

#endif
