/*
 * Checks mutexes that are shared by name, where a held mutex shows as an existing named semaphore.
 * Several Mutex objects with one name compete within a single thread, since a capture belongs to
 * the object that made it. The later tests call the underlying semaphore and key functions
 * directly. Semaphore names are visible system-wide and outlast the process, so the tests use
 * unique names.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "foundation/NamedMutex.h"

using Common::Synchronization::Mutex;

namespace {

// The process id keeps concurrent runs apart, and the suffix keeps the tests of one run apart.
std::string UniqueName(const char* what) {
    return "vek-test-" + std::to_string(getpid()) + "-" + what;
}

} // namespace

TEST(NamedMutex, FirstCaptureWinsUntilReleased) {
    const std::string name = UniqueName("capture");
    Mutex first(name);
    Mutex second(name);
    EXPECT_EQ(Mutex::MUTEX_RELEASED, first.eMutexState());
    EXPECT_TRUE(first.capture());
    // Repeated captures are not counted: the single release further down is enough to let the
    // second object in.
    EXPECT_TRUE(first.capture());  // already held
    EXPECT_EQ(Mutex::MUTEX_HELD, first.eMutexState());
    EXPECT_FALSE(second.capture());
    EXPECT_EQ(Mutex::MUTEX_CAPTURE_FAILED, second.eMutexState());
    EXPECT_FALSE(second.release());  // a failed capture is not a release
    EXPECT_EQ(Mutex::MUTEX_CAPTURE_FAILED, second.eMutexState());

    EXPECT_TRUE(first.release());
    EXPECT_EQ(Mutex::MUTEX_RELEASED, first.eMutexState());
    EXPECT_TRUE(second.capture());
    EXPECT_TRUE(second.release());
}

TEST(NamedMutex, ReleaseWithoutCaptureRemovesNothing) {
    const std::string name = UniqueName("idle");
    Mutex holder(name);
    ASSERT_TRUE(holder.capture());
    {
        Mutex bystander(name);
        EXPECT_TRUE(bystander.release());
    }
    // Checked after the bystander is gone, so neither its release nor its destruction removed the
    // holder's semaphore.
    EXPECT_TRUE(Common::Synchronization::ExistsSem(name.c_str()));
    EXPECT_TRUE(holder.release());
    EXPECT_FALSE(Common::Synchronization::ExistsSem(name.c_str()));  // created it again
    Common::Synchronization::ClearSem(name.c_str());
}

TEST(NamedMutex, LeadingSlashNamesTheSameSemaphore) {
    const std::string name = UniqueName("slash");
    Mutex plain(name);
    Mutex slashed("/" + name);
    ASSERT_TRUE(plain.capture());
    EXPECT_FALSE(slashed.capture());
    EXPECT_TRUE(plain.release());
    EXPECT_TRUE(slashed.capture());
}

TEST(NamedMutex, PostThenWaitReturns) {
    const std::string name = UniqueName("post");
    bool existed = true;
    sem_t* handle = Common::Synchronization::CreateOSMutex(name.c_str(), existed);
    ASSERT_NE(SEM_FAILED, handle);
    EXPECT_FALSE(existed);
    // Posting first gives the wait a count to take, so it can return without help from another
    // thread.
    EXPECT_EQ(0, Common::Synchronization::SignalSem(name.c_str()));
    EXPECT_EQ(0, Common::Synchronization::WaitOSMutexClear(name.c_str()));
    sem_close(handle);
    // Success is 1 here, while the signal and wait calls above report it as 0.
    EXPECT_EQ(1, Common::Synchronization::ReleaseOSMutex(name.c_str()));
    EXPECT_EQ(SEM_FAILED, Common::Synchronization::GetOSMutex(nullptr));
}

TEST(NamedMutex, KeyFromLockFileDirectory) {
    // mkdtemp writes the final name over the X characters, so this has to be a writable array.
    char dir[] = "/tmp/vek-keysXXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string file = std::string(dir) + "/lock";
    int fd = open(file.c_str(), O_CREAT | O_WRONLY, 0600);
    ASSERT_GE(fd, 0);
    close(fd);
    // The directory is given with its trailing slash. "lock" looked up this way must give the same
    // key as the full path, and a name without a file gives -1.
    setenv("KCFXE_LOCK_FILES_DIR", (std::string(dir) + "/").c_str(), 1);

    const key_t key = Common::Synchronization::ipcNameToUnixKey("lock");
    EXPECT_NE(static_cast<key_t>(-1), key);
    EXPECT_EQ(Common::Synchronization::ipcNameToUnixKeyFullPath(file.c_str()), key);
    EXPECT_EQ(static_cast<key_t>(-1), Common::Synchronization::ipcNameToUnixKey("missing"));

    unsetenv("KCFXE_LOCK_FILES_DIR");
    // The file goes first because rmdir removes only empty directories.
    unlink(file.c_str());
    rmdir(dir);
}
