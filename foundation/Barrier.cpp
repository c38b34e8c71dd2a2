#include "foundation/Barrier.h"

#include <sys/mman.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace VEKCOMMON {

Barrier::Barrier(bool initiallyRaised, bool processShared) : block(nullptr), owner(true) {
    void* memory = nullptr;
    if (processShared) {
        memory = mmap(nullptr, sizeof(Block), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        if (memory == MAP_FAILED)
            memory = nullptr;
    } else {
        memory = std::malloc(sizeof(Block));
    }
    if (memory == nullptr)
        return;
    std::memset(memory, 0, sizeof(Block));
    block = static_cast<Block*>(memory);
    block->destroyed = false;
    block->raised = initiallyRaised;
    block->shared = processShared;

    pthread_mutexattr_t mutexAttributes;
    pthread_mutexattr_init(&mutexAttributes);
    pthread_mutexattr_setpshared(&mutexAttributes, PTHREAD_PROCESS_SHARED);
    pthread_mutex_init(&block->mutex, &mutexAttributes);
    pthread_mutexattr_destroy(&mutexAttributes);

    pthread_condattr_t conditionAttributes;
    pthread_condattr_init(&conditionAttributes);
    pthread_condattr_setpshared(&conditionAttributes, PTHREAD_PROCESS_SHARED);
    pthread_cond_init(&block->condition, &conditionAttributes);
    pthread_condattr_destroy(&conditionAttributes);
}

Barrier::~Barrier() {
    if (block == nullptr)
        return;
    if (owner && !block->destroyed) {
        block->destroyed = true;
        pthread_mutex_destroy(&block->mutex);
        pthread_cond_destroy(&block->condition);
    }
    if (block->shared)
        munmap(block, sizeof(Block));
    else
        std::free(block);
    block = nullptr;
}

int Barrier::Raise() {
    if (block == nullptr)
        return EINVAL;
    int result = pthread_mutex_lock(&block->mutex);
    if (result != 0)
        return result;
    if (!block->raised) {
        block->raised = true;
        pthread_cond_broadcast(&block->condition);
    }
    return pthread_mutex_unlock(&block->mutex);
}

int Barrier::Lower() {
    if (block == nullptr)
        return EINVAL;
    int result = pthread_mutex_lock(&block->mutex);
    if (result != 0)
        return result;
    block->raised = false;
    return pthread_mutex_unlock(&block->mutex);
}

bool Barrier::Wait() {
    if (block == nullptr || pthread_mutex_lock(&block->mutex) != 0)
        return false;
    while (!block->raised)
        pthread_cond_wait(&block->condition, &block->mutex);
    return pthread_mutex_unlock(&block->mutex) == 0;
}

bool Barrier::Wait(long deadline) {
    if (block == nullptr || pthread_mutex_lock(&block->mutex) != 0)
        return false;
    struct timespec until;
    until.tv_sec = static_cast<time_t>(deadline);
    until.tv_nsec = 0;
    bool timedOut = false;
    while (!block->raised) {
        if (pthread_cond_timedwait(&block->condition, &block->mutex, &until) == ETIMEDOUT) {
            timedOut = true;
            break;
        }
    }
    const bool unlocked = pthread_mutex_unlock(&block->mutex) == 0;
    return unlocked && !timedOut;
}

void Barrier::SetOwner(bool isOwner) {
    owner = isOwner;
}

SynchronousProcess::SynchronousProcess() : handOver(new HandOver) {}

SynchronousProcess::~SynchronousProcess() {
    if (handOver->thread != nullptr)
        SynchronousProcessController::EndSynchronousProcess(*this);
    delete handOver;
}

bool SynchronousProcess::WaitForInputThread() {
    handOver->toCaller.Raise();
    handOver->toWorker.Wait();
    const bool keepRunning = handOver->keepRunning;
    handOver->toWorker.Lower();
    return keepRunning;
}

void SynchronousProcessController::LaunchSynchronousProcess(SynchronousProcess& process) {
    SynchronousProcess::HandOver* h = process.handOver;
    if (h->thread != nullptr)
        return;
    h->keepRunning = true;
    h->thread = new Thread(process);
}

bool SynchronousProcessController::WaitForSynchronousProcess(SynchronousProcess& process) {
    SynchronousProcess::HandOver* h = process.handOver;
    const bool result = h->toCaller.Wait();
    h->toCaller.Lower();
    return result;
}

int SynchronousProcessController::ContinueSynchronousProcess(SynchronousProcess& process) {
    return process.handOver->toWorker.Raise();
}

void SynchronousProcessController::EndSynchronousProcess(SynchronousProcess& process) {
    SynchronousProcess::HandOver* h = process.handOver;
    h->keepRunning = false;
    h->toWorker.Raise();
    if (h->thread == nullptr)
        return;
    h->thread->Join();
    delete h->thread;
    h->thread = nullptr;
}

} // namespace VEKCOMMON
