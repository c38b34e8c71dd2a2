/*
 * Runs work objects on POSIX threads, and takes processor time and sleeps from the host clock. A
 * Thread starts its work at construction and keeps a heap handle; a null handle means nothing is
 * left to join, because creation failed or Join has already run. ThreadGroup stores only pointers,
 * joins through them in order, and deletes the Thread objects still listed when it ends.
 */
#include "foundation/Thread.h"

#include "foundation/host/Clock.h"

namespace Common {
namespace Synchronization {
namespace {

void* RunThreadable(void* argument) {
    Threadable* work = static_cast<Threadable*>(argument);
    (*work)();
    // Still on the new thread, so a Join returns only after this and the work object may be
    // destroyed then.
    work->OnThreadExit();
    return nullptr;
}

} // namespace

Thread::Thread(Threadable& work) : handle(new pthread_t) {
    if (pthread_create(handle, nullptr, RunThreadable, &work) != 0) {
        // Never joined or compared on an identity that was never set.
        delete handle;
        handle = nullptr;
    }
}

Thread::~Thread() {
    if (handle != nullptr) {
        pthread_detach(*handle);
        delete handle;
    }
}

void Thread::Join() {
    if (handle == nullptr)
        return;
    pthread_join(*handle, nullptr);
    delete handle;
    handle = nullptr;
}

bool Thread::operator==(const Thread& other) const {
    return handle != nullptr && other.handle != nullptr && pthread_equal(*handle, *other.handle) != 0;
}

void Thread::Launch(Threadable& work) {
    pthread_t id;
    if (pthread_create(&id, nullptr, RunThreadable, &work) == 0)
        pthread_detach(id);
}

ThreadGroup::ThreadGroup() : threads() {}

ThreadGroup::~ThreadGroup() {
    // Listed objects must come from new. Deleting one that was not joined detaches it, so call
    // JoinAll first to wait.
    for (list<Thread*>::iterator i = threads.begin(); i != threads.end(); ++i)
        delete *i;
    threads.clear();
}

void ThreadGroup::Add(Thread* thread) {
    if (thread == nullptr)
        return;
    // Removing first moves a thread added twice to the end.
    Remove(thread);
    threads.push_back(thread);
}

void ThreadGroup::Remove(Thread* thread) {
    if (thread == nullptr)
        return;
    list<Thread*>::iterator i = threads.begin();
    while (i != threads.end()) {
        // The same object counts as equal too: a joined thread equals no
        // other, and leaving its entry would have the group delete it.
        if (*i == thread || **i == *thread)
            i = threads.erase(i);
        else
            ++i;
    }
}

void ThreadGroup::JoinAll() {
    for (list<Thread*>::iterator i = threads.begin(); i != threads.end(); ++i)
        (*i)->Join();
}

void ThreadGroup::Clear() {
    threads.clear();
}

Timer::Timer() : start(Common::Host::clock().ProcessorTime()) {}

void Timer::Reset() {
    start = Common::Host::clock().ProcessorTime();
}

double Timer::elapsedSeconds() const {
    // With CLOCKS_PER_SEC at 1000000, a difference of 500000 ticks gives 0.5.
    return static_cast<double>(Common::Host::clock().ProcessorTime() - start) / CLOCKS_PER_SEC;
}

void Sleep(unsigned int milliseconds) {
    Common::Host::clock().SleepMilliseconds(milliseconds);
}

} // namespace Synchronization
} // namespace Common
