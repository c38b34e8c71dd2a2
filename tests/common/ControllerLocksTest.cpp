/*
 * Tests the controller locks that processes share through files on disk. A held lock shows as a
 * lock file, named from the escaped unique id, with a marker beside it ending in .locked, and the
 * process also knows which locks are its own. The tests take locks from this process and from a
 * second one, which reports ready and then waits until finish() lets it go on. They also cover a
 * holder that died, names already taken on disk and the clean-up done by the signal handlers.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "common/ControllerSupport.h"
#include "tests/common/OtherProcess.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

using namespace VEKCOMMON;

// lstat() does not follow links, so a link counts as present even if its target is gone.
bool exists(const std::string& path) {
    struct stat s;
    return ::lstat(path.c_str(), &s) == 0;
}

// Reads the first line only; a file that cannot be opened gives an empty string.
std::string contentOf(const std::string& path) {
    std::ifstream in(path.c_str());
    std::string text;
    std::getline(in, text);
    return text;
}

// A controller with a unique id of this test process.
Schema::DevicePtr controllerWithId(const std::string& id) {
    Schema::DevicePtr device = TestKinds::plain("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", id);
    dynamic_cast<TestKinds::Plain&>(*device).Set(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id));
    return device;
}

class ControllerLocks : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs side by side from meeting at the same lock files.
        const std::string tag = "vektest-" + std::to_string(::getpid()) + "-";
        first = controllerWithId(tag + "A");
        second = controllerWithId(tag + "B");
        lockA = ControllerLockPrefix() + tag + "A";
        lockB = ControllerLockPrefix() + tag + "B";
    }
    void TearDown() override {
        // Own locks go first, then the loop clears what tests or other processes left. A marker
        // can be a file, a link or a directory, so unlink() and rmdir() are both tried and the one
        // that does not fit simply fails.
        UnlockAllControllers();
        for (const std::string& path : {lockA, lockB}) {
            ::unlink((path + ".locked").c_str());
            ::rmdir((path + ".locked").c_str());
            ::unlink(path.c_str());
        }
        ::unlink(target().c_str());
    }
    std::string target() const { return lockA + ".target"; }

    Schema::DevicePtr first, second;
    std::string lockA, lockB;
};

TEST_F(ControllerLocks, TakenTwiceHeldAndReleased) {
    ASSERT_TRUE(TryLockController(first));
    EXPECT_TRUE(exists(lockA));
    EXPECT_TRUE(exists(lockA + ".locked"));
    // Taking a lock that is already ours succeeds again, yet the single UnlockController() further
    // down releases it: nothing is counted.
    EXPECT_TRUE(TryLockController(first));
    EXPECT_TRUE(IsControllerLockedByMe(first));
    EXPECT_FALSE(IsControllerLockedByOther(first)); // its file exists, but it is ours
    EXPECT_FALSE(IsControllerLockedByMe(second));

    // Releasing what this process never locked changes nothing on disk.
    std::ofstream(lockB.c_str()) << "";
    UnlockController(second);
    EXPECT_TRUE(exists(lockB));
    // A lock file that this process did not take itself reads as held by another, even an empty
    // one.
    EXPECT_TRUE(IsControllerLockedByOther(second));
    ::unlink(lockB.c_str());

    UnlockController(first);
    EXPECT_FALSE(exists(lockA));
    EXPECT_FALSE(exists(lockA + ".locked"));
    EXPECT_FALSE(IsControllerLockedByMe(first));
    EXPECT_TRUE(TryLockController(first));
    ASSERT_TRUE(TryLockController(second));
    UnlockAllControllers();
    EXPECT_FALSE(exists(lockA) || exists(lockB));
    EXPECT_FALSE(IsControllerLockedByMe(first) || IsControllerLockedByMe(second));
    UnlockAllControllers();

    // An empty device pointer can be neither locked nor held, and releasing it must be tolerated.
    Schema::DevicePtr none;
    EXPECT_FALSE(TryLockController(none));
    EXPECT_FALSE(IsControllerLockedByMe(none));
    EXPECT_FALSE(IsControllerLockedByOther(none));
    UnlockController(none);
}

TEST_F(ControllerLocks, AnotherProcessHoldsTheLock) {
    Schema::DevicePtr device = first;
    // The child keeps the lock from ready() until finish(), which is when the parent looks. Exit
    // code 1 would mean it never got the lock.
    OtherProcess other([device](OtherProcess& self) {
        if (!TryLockController(device))
            ::_exit(1);
        self.ready();
        self.awaitGo();
        UnlockController(device);
    });
    ASSERT_TRUE(other.waitReady());
    EXPECT_FALSE(TryLockController(first));
    EXPECT_FALSE(IsControllerLockedByMe(first));
    EXPECT_TRUE(IsControllerLockedByOther(first));
    EXPECT_TRUE(exists(lockA));
    EXPECT_TRUE(exists(lockA + ".locked"));

    EXPECT_EQ(0, other.finish());
    EXPECT_FALSE(IsControllerLockedByOther(first));
    EXPECT_TRUE(TryLockController(first));
}

// Both sides go for the lock at once, several times over because the outcome depends on timing.
// The child keeps what it won until finish(), so the parent cannot win just because the child has
// already let go.
TEST_F(ControllerLocks, TwoProcessesNeverBothHoldOneController) {
    Schema::DevicePtr device = first;
    const int attempts = 6;
    for (int i = 0; i < attempts; ++i) {
        OtherProcess rival([device](OtherProcess& self) {
            const bool mine = TryLockController(device);
            self.ready();
            self.awaitGo();
            UnlockController(device);
            ::_exit(mine ? 10 : 11);
        });
        const bool mine = TryLockController(first);
        ASSERT_TRUE(rival.waitReady());
        const int status = rival.finish();
        ASSERT_TRUE(WIFEXITED(status));
        // Code 10 means the child won, 11 that it lost. If the parent won, the code must be 11,
        // and true differs from false; both winning or both losing would make the two sides equal.
        EXPECT_NE(mine, WEXITSTATUS(status) == 10);
        UnlockController(first);
    }
    EXPECT_FALSE(exists(lockA));
}

TEST_F(ControllerLocks, StaleLockOfADeadHolderStaysTaken) {
    Schema::DevicePtr device = first;
    OtherProcess dead([device](OtherProcess&) { TryLockController(device); });
    dead.finish();
    EXPECT_TRUE(exists(lockA));
    // Whether the holder still lives plays no part: its files alone keep the lock refused.
    EXPECT_FALSE(TryLockController(first));
    EXPECT_TRUE(IsControllerLockedByOther(first));
    EXPECT_TRUE(exists(lockA));
    EXPECT_TRUE(exists(lockA + ".locked"));
}

TEST_F(ControllerLocks, PlantedFilesMakeTheLockFail) {
    // A link at the lock name: the lock fails and its target is untouched.
    std::ofstream(target().c_str()) << "precious";
    ASSERT_EQ(0, ::symlink(target().c_str(), lockA.c_str()));
    EXPECT_FALSE(TryLockController(first));
    // The link itself counts as the lock file, so the name reads as taken.
    EXPECT_TRUE(IsControllerLockedByOther(first));
    EXPECT_EQ("precious", contentOf(target()));
    ::unlink(lockA.c_str());

    // A marker that cannot be created: no lock file is left behind.
    ASSERT_EQ(0, ::mkdir((lockA + ".locked").c_str(), 0700));
    // A directory at the marker's name blocks its creation, and the failed attempt must not be
    // remembered as a lock of ours.
    EXPECT_FALSE(TryLockController(first));
    EXPECT_FALSE(exists(lockA));
    EXPECT_FALSE(IsControllerLockedByMe(first));
    ::rmdir((lockA + ".locked").c_str());

    ASSERT_EQ(0, ::symlink(target().c_str(), (lockA + ".locked").c_str()));
    EXPECT_FALSE(TryLockController(first));
    EXPECT_FALSE(exists(lockA));
    EXPECT_EQ("precious", contentOf(target()));
}

TEST(ControllerLockNames, ReservedCharactersAreEscaped) {
    // A reserved character becomes H and its two-digit hexadecimal ASCII code: a space (0x20)
    // gives H20, a slash (0x2F) H2F, a colon (0x3A) H3A. The letter H is left as it is, so an id
    // that already looks escaped comes out unchanged.
    struct Case {
        const char* id;
        const char* key;
    } cases[] = {
        {"PCI 3/0:1", "PCIH203H2F0H3A1"},
        {" \"%*/:;<>?\\|", "H20H22H25H2AH2FH3AH3BH3CH3EH3FH5CH7C"},
        {"PCIH203H2F0H3A1", "PCIH203H2F0H3A1"}, // not reversible: shares the lock of "PCI 3/0:1"
        {"a  b", "aH20H20b"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.key, EscapeReservedCharacters(c.id)) << c.id;

    // A device without a unique id takes the prefix itself as its lock name.
    Schema::DevicePtr anonymous = TestKinds::plain("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "anonymous");
    ASSERT_TRUE(TryLockController(anonymous));
    EXPECT_TRUE(exists("/tmp/vek.lock."));
    EXPECT_TRUE(exists("/tmp/vek.lock..locked"));
    UnlockController(anonymous);
    EXPECT_FALSE(exists("/tmp/vek.lock."));

    Schema::DevicePtr spaced = controllerWithId("PCI 3/0:1");
    Schema::DevicePtr escaped = controllerWithId("PCIH203H2F0H3A1");
    ASSERT_TRUE(TryLockController(spaced));
    EXPECT_TRUE(exists("/tmp/vek.lock.PCIH203H2F0H3A1"));
    EXPECT_TRUE(exists("/tmp/vek.lock.PCIH203H2F0H3A1.locked"));
    // Both ids lead to one lock name, so locking the first makes the second read as ours too.
    EXPECT_TRUE(IsControllerLockedByMe(escaped));
    UnlockAllControllers();
    EXPECT_FALSE(exists("/tmp/vek.lock.PCIH203H2F0H3A1"));
}

TEST_F(ControllerLocks, HandledSignalLeavesNoLockFile) {
    Schema::DevicePtr a = first, b = second;
    OtherProcess holder([a, b](OtherProcess& self) {
        // Installed ahead of the locks, so that no lock is ever held without a handler to remove
        // it.
        InstallControllerLockSignalHandlers();
        if (!TryLockController(a) || !TryLockController(b))
            ::_exit(1);
        self.ready();
        self.awaitGo();
        ::_exit(2);
    });
    ASSERT_TRUE(holder.waitReady());
    EXPECT_TRUE(exists(lockA) && exists(lockB + ".locked"));
    // The pause after the signal gives the handler time to run before finish() releases the child,
    // which would otherwise go on to _exit(2).
    ASSERT_EQ(0, ::kill(holder.pid(), SIGTERM));
    ::usleep(100000);
    const int status = holder.finish();
    // The child has to exit with the signal number as its code; being killed outright would leave
    // no chance to remove the files.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(SIGTERM, WEXITSTATUS(status));
    for (const std::string& path : {lockA, lockB}) {
        EXPECT_FALSE(exists(path)) << path;
        EXPECT_FALSE(exists(path + ".locked")) << path;
    }
}

// There is no bound on the number of controllers one process locks, and a
// handled signal still removes every lock file and marker it holds.
TEST(ControllerLockCount, ManyLocksAreTakenAndAllGoOnASignal) {
    const std::string tag = "vektest-" + std::to_string(::getpid()) + "-many-";
    const int count = 130;
    std::vector<Schema::DevicePtr> devices;
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
        devices.push_back(controllerWithId(tag + std::to_string(i)));
        names.push_back(ControllerLockPrefix() + tag + std::to_string(i));
    }
    OtherProcess holder([&devices](OtherProcess& self) {
        InstallControllerLockSignalHandlers();
        for (const Schema::DevicePtr& device : devices)
            if (!TryLockController(device))
                ::_exit(1);
        self.ready();
        self.awaitGo();
        ::_exit(2);
    });
    const bool ready = holder.waitReady();
    // Only noted here and checked after the clean-up loop, since stopping early would leave up to
    // 260 files behind (130 locks with a marker each).
    bool held = ready;
    for (const std::string& name : names)
        held = held && exists(name) && exists(name + ".locked");
    if (ready)
        ::kill(holder.pid(), SIGTERM);
    ::usleep(100000);
    const int status = holder.finish();
    unsigned int left = 0;
    for (const std::string& name : names) {
        // Each exists() adds 0 or 1, so single files are counted, and this must come before they
        // are unlinked.
        left += exists(name) + exists(name + ".locked");
        ::unlink((name + ".locked").c_str());
        ::unlink(name.c_str());
    }
    EXPECT_TRUE(held) << "the holder could not take every lock";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == SIGTERM) << status;
    EXPECT_EQ(0u, left) << "lock files and markers left after the signal";
}

} // namespace
