/*
 * Builds a lock between processes from the existence of a named semaphore: creating it takes the
 * lock, and unlinking it gives the lock up. The semaphore's count plays no part in that; it serves
 * the signal and wait functions, which open the semaphore by name, do one operation and close it.
 * The key functions at the end are separate and turn a lock-file path into a System V key.
 */
#include "foundation/NamedMutex.h"

#include <fcntl.h>
#include <sys/ipc.h>

#include <cstdio>
#include <cstdlib>

namespace Common {
namespace Synchronization {
namespace {

const mode_t kSemaphoreMode = 0644;

std::string SemaphoreName(const char* name) {
    std::string n(name);
    if (n.empty() || n[0] != '/')
        n.insert(n.begin(), '/');
    return n;
}

// Runs op on the opened semaphore of name and closes it again; -1 when it
// cannot be opened.
template <class Op>
int WithSemaphore(const char* name, Op op) {
    sem_t* handle = GetOSMutex(name);
    if (handle == SEM_FAILED)
        return -1;
    int result = op(handle);
    sem_close(handle);
    return result;
}

} // namespace

sem_t* GetOSMutex(const char* name) {
    if (name == nullptr)
        return SEM_FAILED;
    return sem_open(SemaphoreName(name).c_str(), O_CREAT, kSemaphoreMode, 0);
}

bool ExistsSem(const char* name) {
    if (name == nullptr)
        return true;
    // O_EXCL makes test and creation one atomic step, so of two processes racing for a missing
    // name just one gets false.
    sem_t* created = sem_open(SemaphoreName(name).c_str(), O_CREAT | O_EXCL, kSemaphoreMode, 0);
    if (created == SEM_FAILED)
        return true;
    // It exists now; this handle is not needed to keep it.
    sem_close(created);
    return false;
}

sem_t* CreateOSMutex(const char* name, bool& existed) {
    if (name == nullptr) {
        existed = true;
        return SEM_FAILED;
    }
    const std::string n = SemaphoreName(name);
    // The test must come before GetOSMutex, which would create a missing semaphore and so make
    // existed true for the first caller too.
    existed = ExistsSem(n.c_str());
    return GetOSMutex(n.c_str());
}

int ReleaseOSMutex(const char* name) {
    ClearSem(name);
    return 1;
}

int ClearSem(const char* name) {
    if (name == nullptr)
        return -1;
    const std::string n = SemaphoreName(name);
    // Opened without O_CREAT, so clearing a missing name does not create it.
    sem_t* handle = sem_open(n.c_str(), 0);
    if (handle != SEM_FAILED)
        sem_close(handle);
    return sem_unlink(n.c_str());
}

int SignalSem(const char* name) {
    return WithSemaphore(name, [](sem_t* handle) { return sem_post(handle); });
}

int WaitSem(const char* name) {
    return WithSemaphore(name, [](sem_t* handle) {
        // Each successful trywait uses up one old post: with a count of 3 it succeeds three times,
        // fails at 0, and the sem_wait below then blocks for a new post.
        while (sem_trywait(handle) == 0) {
        }
        return sem_wait(handle);
    });
}

int WaitOSMutexClear(const char* name) {
    return WithSemaphore(name, WaitMutexClear);
}

int WaitMutexClear(sem_t* handle) {
    if (handle == SEM_FAILED || handle == nullptr)
        return -1;
    return sem_wait(handle);
}

key_t ipcNameToUnixKey(const char* name) {
    static const char* directory = std::getenv("KCFXE_LOCK_FILES_DIR");
    if (directory == nullptr || name == nullptr)
        return static_cast<key_t>(-1);
    // Directory and name are joined without a separator, so the directory has to end in "/". A
    // joined path over 255 characters gives -1 and is not cut short to some other file's name.
    char path[256];
    int n = std::snprintf(path, sizeof path, "%s%s", directory, name);
    if (n < 0 || static_cast<std::size_t>(n) >= sizeof path)
        return static_cast<key_t>(-1);
    return ipcNameToUnixKeyFullPath(path);
}

key_t ipcNameToUnixKeyFullPath(const char* path) {
    if (path == nullptr)
        return static_cast<key_t>(-1);
    // ftok needs an existing, accessible file at the path and returns -1 otherwise.
    return ftok(path, 0);
}

Mutex::Mutex(const std::string& n) : state(MUTEX_RELEASED), name(n), handle(new sem_t*(nullptr)) {}

Mutex::~Mutex() {
    release();
    delete handle;
}

void Mutex::CloseHandle() {
    if (*handle != nullptr && *handle != SEM_FAILED)
        sem_close(*handle);
    *handle = nullptr;
}

bool Mutex::capture() {
    if (state == MUTEX_HELD)
        return true;
    bool existed = false;
    sem_t* opened = CreateOSMutex(name.c_str(), existed);
    // A failed capture leaves its handle open, so a retry closes the old one before storing the
    // new.
    CloseHandle();
    *handle = opened;
    if (!existed) {
        state = MUTEX_HELD;
        return true;
    }
    state = MUTEX_CAPTURE_FAILED;
    return false;
}

bool Mutex::release() {
    CloseHandle();
    // After a failed capture the semaphore belongs to another holder, so it is closed above but
    // not unlinked.
    if (state != MUTEX_HELD)
        return state == MUTEX_RELEASED;
    ReleaseOSMutex(name.c_str());
    state = MUTEX_RELEASED;
    return true;
}

void Mutex::Wait() {
    release();
    // Opening by name creates the semaphore again, with value 0, if release has just removed it.
    WaitOSMutexClear(name.c_str());
}

} // namespace Synchronization
} // namespace Common
