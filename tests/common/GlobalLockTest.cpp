/*
 * Exercises a lock between processes that consists of two files: the lock file itself and a marker
 * beside it, named with ".locked" added, whose creation means that the lock is held. OpenNew
 * creates the lock file and, when asked, takes the marker as well; OpenExisting only opens. Test
 * tries for the marker without waiting, while Acquire waits until another owner removes it. The
 * tests check the files on disk after each step, plant links, folders and FIFOs at both names, and
 * use a second process where waiting is involved.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "common/GlobalLock.h"
#include "tests/common/OtherProcess.h"

using VEKCOMMON::GlobalLock;

namespace {

// lstat looks at the name itself, so a symbolic link counts as existing even when its target does
// not. With stat a dangling link would look like a free name.
bool exists(const std::string& path) {
    struct stat s;
    return ::lstat(path.c_str(), &s) == 0;
}

// Creates an empty file; one that already exists is truncated.
void touch(const std::string& path) { std::ofstream(path.c_str()) << ""; }

class GlobalLockFiles : public ::testing::Test {
protected:
    // mkdtemp writes the final name over the X characters, so the pattern must be a writable array
    // and not a pointer to a literal. A directory for each test keeps leftovers of one from
    // affecting another.
    void SetUp() override {
        char pattern[] = "/tmp/vek-globallock-XXXXXX";
        ASSERT_NE(nullptr, ::mkdtemp(pattern));
        dir = pattern;
        name = dir + "/lock";
        marker = name + ".locked";
    }
    // A test may leave a file, a link or a folder at the marker, so both unlink and rmdir are
    // tried and their failures ignored. The directory goes last because rmdir removes only empty
    // ones.
    void TearDown() override {
        ::unlink(marker.c_str());
        ::rmdir(marker.c_str());
        ::unlink(name.c_str());
        ::unlink((dir + "/target").c_str());
        ::rmdir(dir.c_str());
    }
    // A target file holding "precious", for the links planted below.
    std::string precious() {
        const std::string target = dir + "/target";
        std::ofstream(target.c_str()) << "precious";
        return target;
    }
    // Gives an empty string when the file cannot be opened or has been emptied, so a comparison
    // with "precious" fails in both cases.
    std::string firstLineOf(const std::string& path) {
        std::ifstream in(path.c_str());
        std::string content;
        std::getline(in, content);
        return content;
    }
    std::string dir, name, marker;
};

TEST_F(GlobalLockFiles, CreatorOwnsBothFiles) {
    {
        GlobalLock lock(name);
        EXPECT_EQ(name, lock.GetLockName());
        // Constructing the object only records the name; no file appears before OpenNew.
        EXPECT_FALSE(exists(name));
        ASSERT_TRUE(lock.OpenNew(false));
        EXPECT_TRUE(exists(name));
        EXPECT_FALSE(exists(marker));
        EXPECT_TRUE(lock.OpenNew(true)); // already open: nothing changes
        EXPECT_FALSE(exists(marker));
        // Test takes the marker if it is free, and repeating it as the holder succeeds again.
        EXPECT_TRUE(lock.Test());
        EXPECT_TRUE(exists(marker));
        EXPECT_TRUE(lock.Test());
        struct stat s;
        ASSERT_EQ(0, ::stat(name.c_str(), &s));
        EXPECT_EQ(0600u, s.st_mode & 0777);
        EXPECT_EQ(0, s.st_size);
    }
    // The destructor of the object that created the lock file and holds the marker removes both.
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(exists(marker));

    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenNew(true));
        EXPECT_TRUE(lock.isHeld());
        lock.Release(true); // marker gone, the lock file left for its next owner
        EXPECT_FALSE(exists(marker));
    }
    EXPECT_TRUE(exists(name));
    ::unlink(name.c_str());

    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenNew(true));
        // Close gives up the marker but keeps the lock file, and the destructor then has nothing
        // left to remove. The file from the block before had to go first, because OpenNew refuses
        // a name that exists.
        lock.Close();
        EXPECT_FALSE(exists(marker));
    }
    EXPECT_TRUE(exists(name));
}

TEST_F(GlobalLockFiles, ExistingFilesAreOnlyOpened) {
    // Without a lock file nothing can be opened, and neither Test nor Acquire works on an object
    // that is not open.
    GlobalLock missing(name);
    EXPECT_FALSE(missing.OpenExisting());
    EXPECT_FALSE(missing.Test());
    EXPECT_FALSE(missing.Acquire(true));

    touch(name);
    touch(marker);
    {
        GlobalLock second(name);
        EXPECT_FALSE(second.OpenNew(true));
        EXPECT_FALSE(second.isOpen());
        GlobalLock other(name);
        ASSERT_TRUE(other.OpenExisting());
        EXPECT_TRUE(other.OpenExisting());
        EXPECT_FALSE(other.Test()); // someone else's marker: no wait
    }
    // Neither object created the lock file or held the marker, so their destructors leave both
    // files alone.
    EXPECT_TRUE(exists(name));
    EXPECT_TRUE(exists(marker));

    GlobalLock breaker(name);
    ASSERT_TRUE(breaker.OpenExisting());
    // Unlike the destructor, Destroy also removes files that this object did not create.
    breaker.Destroy(true);
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(exists(marker));
}

TEST_F(GlobalLockFiles, MarkerThatCannotBeCreatedLeavesNothing) {
    // A folder at the marker's name cannot be opened as a marker. By then OpenNew has already
    // created the lock file and must remove it again, or the name would stay taken with no owner.
    ASSERT_EQ(0, ::mkdir(marker.c_str(), 0700));
    GlobalLock lock(name);
    EXPECT_FALSE(lock.OpenNew(true));
    EXPECT_FALSE(lock.isOpen());
    EXPECT_FALSE(exists(name));
    EXPECT_TRUE(exists(marker));
}

// Taken over as a truncating open would: emptied, its mode left as it was.
TEST_F(GlobalLockFiles, MarkerLeftBehindWithoutItsLockFileIsTakenOverKeepingItsMode) {
    std::ofstream(marker.c_str()) << "stale";
    // Set explicitly because the mode of a newly created file depends on the umask.
    ASSERT_EQ(0, ::chmod(marker.c_str(), 0644));
    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenNew(true));
        EXPECT_TRUE(lock.isHeld());
        struct stat status;
        ASSERT_EQ(0, ::stat(marker.c_str(), &status));
        EXPECT_EQ(0, status.st_size);
        EXPECT_EQ(0644u, status.st_mode & 07777u);
    }
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(exists(marker));
}

// Refusing a stale marker of another user would let any user keep the name
// locked for everyone by leaving one behind.
TEST_F(GlobalLockFiles, MarkerLeftBehindByAnotherUserCannotLockTheNameOut) {
    // Only root may give a file to another user, so the test is skipped for everyone else.
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to leave a marker of another user";
    std::ofstream(marker.c_str()) << "stale";
    ASSERT_EQ(0, ::chown(marker.c_str(), 65534, 65534));
    {
        GlobalLock lock(name);
        ASSERT_TRUE(lock.OpenNew(true));
        EXPECT_TRUE(lock.isHeld());
        struct stat status;
        ASSERT_EQ(0, ::stat(marker.c_str(), &status));
        EXPECT_EQ(0, status.st_size);
    }
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(exists(marker));
}

TEST_F(GlobalLockFiles, MarkerThatIsAHardLinkOrAFifoIsRefused) {
    const std::string target = precious();
    // A hard link is a regular file sharing its content with the target, so emptying the marker
    // would empty the target too.
    ASSERT_EQ(0, ::link(target.c_str(), marker.c_str()));
    {
        GlobalLock lock(name);
        EXPECT_FALSE(lock.OpenNew(true));
        EXPECT_FALSE(exists(name));
    }
    EXPECT_EQ("precious", firstLineOf(target));
    ::unlink(marker.c_str());
    ASSERT_EQ(0, ::mkfifo(marker.c_str(), 0600));
    GlobalLock lock(name);
    EXPECT_FALSE(lock.OpenNew(true));  // refused at once, not waiting for a reader
    EXPECT_FALSE(exists(name));
}

TEST_F(GlobalLockFiles, OpenExistingFailsWhereNothingCouldBeOpened) {
    // TearDown does not know this folder, so the test removes it itself; otherwise the temporary
    // directory would not be empty and would stay behind.
    const std::string folder = dir + "/folder";
    ASSERT_EQ(0, ::mkdir(folder.c_str(), 0700));
    const struct {
        const char* what;
        std::function<int()> plant;
    } cases[] = {
        {"folder", [&] { return ::mkdir(name.c_str(), 0700); }},
        {"dangling link", [&] { return ::symlink((dir + "/nowhere").c_str(), name.c_str()); }},
        {"link to a folder", [&] { return ::symlink(folder.c_str(), name.c_str()); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row needs the name to be free, which is why the loop clears it at its end with both
        // rmdir and unlink.
        ASSERT_EQ(0, c.plant());
        GlobalLock probe(name);
        EXPECT_FALSE(probe.OpenExisting());
        EXPECT_FALSE(probe.isOpen());
        ::rmdir(name.c_str());
        ::unlink(name.c_str());
    }
    ::rmdir(folder.c_str());
}

TEST_F(GlobalLockFiles, PlantedLinksAreNeverFollowed) {
    const std::string target = precious();
    ASSERT_EQ(0, ::symlink(target.c_str(), name.c_str()));
    {
        GlobalLock lock(name);
        EXPECT_FALSE(lock.OpenNew(true));
        GlobalLock probe(name);
        EXPECT_TRUE(probe.OpenExisting()); // a link: counts as taken, never opened
        EXPECT_FALSE(probe.isOpen());
    }
    ::unlink(name.c_str());
    ASSERT_EQ(0, ::symlink(target.c_str(), marker.c_str()));
    {
        GlobalLock lock(name);
        EXPECT_FALSE(lock.OpenNew(true));
        EXPECT_FALSE(exists(name));
    }
    // Opening either link with truncation would have emptied the target.
    EXPECT_EQ("precious", firstLineOf(target));
    EXPECT_TRUE(exists(marker));
}

// Whatever opens at the name is held like a lock file.
TEST_F(GlobalLockFiles, OpenExistingHoldsAFifoAtTheName) {
    // A FIFO with no partner can block a plain open, so returning at all is part of what is
    // checked here.
    ASSERT_EQ(0, ::mkfifo(name.c_str(), 0600));
    GlobalLock probe(name);
    ASSERT_TRUE(probe.OpenExisting());
    EXPECT_TRUE(probe.isOpen());
    EXPECT_TRUE(probe.Test());
    EXPECT_TRUE(exists(marker));
    probe.Destroy(true);
    EXPECT_FALSE(exists(name));
    EXPECT_FALSE(exists(marker));
}

// A dangling link at the marker is no marker: Acquire stops waiting, and the
// exclusive create refuses to make the link's target.
TEST_F(GlobalLockFiles, AcquireOnADanglingMarkerLinkNeitherWaitsForEverNorCreatesThroughIt) {
    const std::string nowhere = dir + "/nowhere";
    ASSERT_EQ(0, ::symlink(nowhere.c_str(), marker.c_str()));
    GlobalLock mine(name);
    ASSERT_TRUE(mine.OpenNew(false));
    // The wait runs in a child so that an endless one cannot hang the test: the alarm then kills
    // the child and WIFEXITED is false. Otherwise exit status 1 means that Acquire returned false.
    OtherProcess waiter([&](OtherProcess&) {
        ::alarm(5);
        ::_exit(mine.Acquire(false) ? 0 : 1);
    });
    const int status = waiter.finish();
    ASSERT_TRUE(WIFEXITED(status)) << "Acquire still waiting";
    EXPECT_EQ(1, WEXITSTATUS(status));
    EXPECT_FALSE(mine.isHeld());
    EXPECT_FALSE(exists(nowhere));
    ::unlink(nowhere.c_str());
}

TEST_F(GlobalLockFiles, AcquireWaitsForAnotherProcessMarker) {
    GlobalLock mine(name);
    ASSERT_TRUE(mine.OpenNew(false));
    const std::string markerPath = marker;
    OtherProcess other([&](OtherProcess& self) {
        // Cuts the seven characters of ".locked" off the marker path to get the lock name back.
        GlobalLock theirs(markerPath.substr(0, markerPath.size() - 7));
        if (!theirs.OpenExisting() || !theirs.Test())
            ::_exit(1);
        // Reported only once the marker is taken, so the parent's Test is sure to meet a foreign
        // marker.
        self.ready();
        self.awaitGo();
        ::usleep(250000);
        theirs.Release(false);
    });
    ASSERT_TRUE(other.waitReady());
    EXPECT_FALSE(mine.Test());
    // Taken before the child is let go, so the measured time covers its sleep of 0.25 seconds. The
    // lower bound of 0.2 leaves some tolerance and the upper one catches an Acquire that notices
    // the removal far too late.
    const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    other.letGo(); // it removes its marker after a while
    EXPECT_TRUE(mine.Acquire(false));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.2);
    EXPECT_LT(waited, 2.0);
    // The child has removed its marker, so this one belongs to the parent's lock.
    EXPECT_TRUE(exists(marker));
    EXPECT_EQ(0, other.finish());
}

} // namespace
