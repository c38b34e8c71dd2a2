/*
 * Wraps pthread mutexes in two forms. The plain form passes each call straight to pthread. The
 * recursive form keeps its own ownership record, whose internal mutex is held only while that
 * record is read or changed, so other threads wait on the condition variable for as long as the
 * lock is owned.
 */
#include "foundation/Mutex.h"

namespace Common {
namespace Synchronization {

ProcessMutex::ProcessMutex() : mutex(new pthread_mutex_t) {
    pthread_mutex_init(mutex, nullptr);
}

ProcessMutex::~ProcessMutex() {
    pthread_mutex_destroy(mutex);
    delete mutex;
}

int ProcessMutex::Lock() {
    return pthread_mutex_lock(mutex);
}

int ProcessMutex::Unlock() {
    return pthread_mutex_unlock(mutex);
}

RecursiveProcessMutex::RecursiveProcessMutex()
    : mutex(new pthread_mutex_t), count(0), condition(new pthread_cond_t), owner(new pthread_t()), owned(false) {
    pthread_mutex_init(mutex, nullptr);
    pthread_cond_init(condition, nullptr);
}

RecursiveProcessMutex::~RecursiveProcessMutex() {
    pthread_mutex_destroy(mutex);
    pthread_cond_destroy(condition);
    delete mutex;
    delete condition;
    delete owner;
}

void RecursiveProcessMutex::Lock() {
    pthread_mutex_lock(mutex);
    const pthread_t self = pthread_self();
    if (owned && pthread_equal(*owner, self)) {
        ++count;
        pthread_mutex_unlock(mutex);
        return;
    }
    // Waiting releases the mutex; owned is tested again because a wakeup can be spurious or
    // another thread may have taken the lock first.
    while (owned)
        pthread_cond_wait(condition, mutex);
    *owner = self;
    owned = true;
    count = 1;
    pthread_mutex_unlock(mutex);
}

void RecursiveProcessMutex::Unlock() {
    pthread_mutex_lock(mutex);
    const pthread_t self = pthread_self();
    if (!owned || !pthread_equal(*owner, self)) {
        pthread_mutex_unlock(mutex);
        return;
    }
    // After three Locks the count runs 3, 2, 1, 0, so the third Unlock frees the lock and wakes
    // one waiter.
    if (--count == 0) {
        owned = false;
        pthread_cond_signal(condition);
    }
    pthread_mutex_unlock(mutex);
}

} // namespace Synchronization
} // namespace Common
