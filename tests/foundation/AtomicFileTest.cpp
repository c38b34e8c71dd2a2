/*
 * Checks that a file is replaced as a whole or not at all. Content is streamed into an AtomicFile
 * and takes the place of the old file only with Commit; WriteFileAtomically does both in one call.
 * The tests look at the result from outside: the content at the path, its mode, the error, and the
 * directory listing, which shows whether a temporary was left behind. Each works below dir, the
 * directory of the fixture it inherits from.
 */
#include "foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <dirent.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "SmallFileSystem.h"
#include "TempDirTest.h"

namespace {

class AtomicFileTest : public TempDirTest {
protected:
    // Gives an empty list if the directory cannot be opened. readdir has no fixed order, so the
    // tests compare the names only where one is expected and otherwise count them.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        DIR* d = ::opendir(dir.c_str());
        while (dirent* e = d ? ::readdir(d) : nullptr)
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
                found.push_back(e->d_name);
        if (d)
            ::closedir(d);
        return found;
    }
};

TEST_F(AtomicFileTest, ReplacesARegularFileWholeAndLeavesNothingElse) {
    // The old content is longer than the new: writing over it in place would leave its tail
    // behind.
    const std::string path = write("r.zip", "old content that is longer");
    ASSERT_TRUE(Common::WriteFileAtomically(path, "new"));
    EXPECT_EQ(read(path), "new");
    struct stat st;
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(names(), std::vector<std::string>{"r.zip"});
}

TEST_F(AtomicFileTest, UncommittedWritesLeaveThePathAsItWas) {
    const std::string path = write("r.zip", "old");
    {
        // The inner block destroys the file without a Commit, which must discard the half-written
        // content.
        Common::AtomicFile file(path);
        ASSERT_TRUE(file.isOpen());
        file << "half a report";
    }
    EXPECT_EQ(read(path), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"r.zip"});
}

// What is at the path stays untouched and is not opened: a pipe with no
// reader would block an ordinary open for writing.
TEST_F(AtomicFileTest, RefusesWhatIsNotARegularFile) {
    const std::string target = write("target", "kept");
    ASSERT_EQ(::symlink(target.c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    ASSERT_EQ(::mkdir((dir + "/sub").c_str(), 0700), 0);
    // A second name for target, so that its link count is 2; replacing one name would separate it
    // from the other.
    ASSERT_EQ(::link(target.c_str(), (dir + "/hard").c_str()), 0);
    // Root can give a file away; another user cannot.
    const std::string others = write("others", "theirs");
    // False as well when root may not change owners here; the case of the foreign file is then
    // skipped.
    const bool asRoot = ::geteuid() == 0 && ::chown(others.c_str(), 12345, 12345) == 0;
    const struct {
        std::string name;
        int error;
        std::string reason;
    } cases[] = {
        {"link", ELOOP, "it is a symbolic link"},
        {"pipe", EINVAL, "it is not a regular file"},
        {"sub", EISDIR, "it is a directory"},
        {"sub/", EISDIR, "Is a directory"},
        {"hard", EPERM, "it has 2 links"},
        {"others", EPERM, "it is owned by another user (uid 12345)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.name == "others" && !asRoot)
            continue;
        Common::AtomicFile file(dir + "/" + c.name);
        EXPECT_FALSE(file.isOpen());
        // Writing to a refused file is allowed and has no effect; the error of the refusal must
        // survive it and the failed Commit.
        file << "x";
        EXPECT_FALSE(file.Commit());
        EXPECT_EQ(file.error(), c.error);
        EXPECT_EQ(file.reason(), c.reason);
    }
    EXPECT_EQ(read(target), "kept");
    // The six are target, link, pipe, sub, hard and others: no refusal left a temporary.
    EXPECT_EQ(names().size(), 6u);
}

TEST_F(AtomicFileTest, AMissingDirectoryFails) {
    EXPECT_FALSE(Common::WriteFileAtomically(dir + "/none/r.zip", "x"));
    // errno is the only source of the reason here, so it is checked before any other call can
    // change it.
    EXPECT_EQ(errno, ENOENT);
}

// A file system that fills up mid-write: the failure is reported and neither
// the file nor its temporary is left behind.
TEST_F(AtomicFileTest, AFullFileSystemFailsAndLeavesNoFile) {
    // Needs the right to mount a tmpfs; without it the test is skipped, not failed.
    const VEKTEST::SmallFileSystem small(dir + "/small");
    if (!small.ok())
        GTEST_SKIP() << "no tmpfs mount here";
    const std::string path = small.path() + "/r.zip";
    EXPECT_FALSE(Common::WriteFileAtomically(path, std::string(256 * 1024, 'x')));
    // The cleanup of the temporary must not overwrite the errno of the failed write.
    EXPECT_EQ(errno, ENOSPC);
    DIR* d = ::opendir(small.path().c_str());
    int entries = 0;
    while (dirent* e = d ? ::readdir(d) : nullptr)
        entries += e->d_name[0] != '.';
    if (d)
        ::closedir(d);
    EXPECT_EQ(entries, 0);
}

} // namespace
