#ifndef VEK_FOUNDATION_NAMEDMUTEX_H
#define VEK_FOUNDATION_NAMEDMUTEX_H

#include <semaphore.h>
#include <sys/types.h>

#include <string>

#include "foundation/Convertible.h"

namespace Common {
namespace Synchronization {

// Named POSIX semaphores. A name without a leading "/" gets one. Semaphores
// are created with mode 0644 and the value 0.

// Opens the semaphore, creating it when missing; SEM_FAILED for a null name.
sem_t* GetOSMutex(const char* name);
// Creates the semaphore exclusively: false when that succeeded (it did not
// exist and does now), true otherwise.
bool ExistsSem(const char* name);
// existed = ExistsSem(name); then GetOSMutex(name). The semaphore exists after.
sem_t* CreateOSMutex(const char* name, bool& existed);
// ClearSem(name), then 1.
int ReleaseOSMutex(const char* name);
// Removes the named semaphore; the unlink result.
int ClearSem(const char* name);
// Posts the semaphore.
int SignalSem(const char* name);
// Drains earlier posts, then waits for the next one.
int WaitSem(const char* name);
// Waits once on the named semaphore.
int WaitOSMutexClear(const char* name);
// Waits once on the handle.
int WaitMutexClear(sem_t* handle);

// The System V key of a name in the lock-file directory named by
// KCFXE_LOCK_FILES_DIR (read once); (key_t)-1 when it is not set.
key_t ipcNameToUnixKey(const char* name);
key_t ipcNameToUnixKeyFullPath(const char* path);

// A lock between processes by name: whoever creates the named semaphore
// first holds it; releasing removes the semaphore.
class Mutex : public NonCopyable {
public:
    enum MutexState {
        MUTEX_HELD = 0,
        MUTEX_CAPTURE_FAILED = 1,
        MUTEX_RELEASED = 2
    };

    explicit Mutex(const std::string& name);
    ~Mutex();

    // True when held now (also when it already was).
    bool capture();
    // Gives up a held lock and removes the semaphore. Otherwise true only
    // when the state is released (a failed capture gives false).
    bool release();
    // release(), then blocks until the semaphore of the name is posted.
    void Wait();

    MutexState eMutexState() const { return state; }

private:
    void CloseHandle();

    MutexState state;
    std::string name;
    sem_t** handle;
};

} // namespace Synchronization
} // namespace Common

#endif
