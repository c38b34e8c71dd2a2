#ifndef VEK_FOUNDATION_MUTEX_H
#define VEK_FOUNDATION_MUTEX_H

#include <pthread.h>

#include <cstdint>

#include "foundation/Convertible.h"

namespace Common {
namespace Synchronization {

// A plain (non-recursive) mutex of this process.
class ProcessMutex : public NonCopyable {
public:
    ProcessMutex();
    ~ProcessMutex();

    // The POSIX result: 0 on success. Lock blocks.
    int Lock();
    int Unlock();

private:
    pthread_mutex_t* mutex;
};

// A mutex the owning thread may lock again; it must unlock as many times.
// Unlocks by a thread that does not own it change nothing.
class RecursiveProcessMutex : public NonCopyable {
public:
    RecursiveProcessMutex();
    // Must not run while the lock is held.
    ~RecursiveProcessMutex();

    void Lock();
    void Unlock();

private:
    pthread_mutex_t* mutex;  // guards the fields below only
    std::uint32_t count;
    pthread_cond_t* condition;
    pthread_t* owner;
    bool owned;
};

// Holds a mutex for the length of a scope.
template <class M = ProcessMutex>
class ScopedMutexLock : public NonCopyable {
public:
    explicit ScopedMutexLock(M& m) : mutex(&m) { mutex->Lock(); }
    ~ScopedMutexLock() { mutex->Unlock(); }

private:
    M* mutex;
};

} // namespace Synchronization
} // namespace Common

#endif
