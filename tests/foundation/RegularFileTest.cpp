/*
 * Checks that reading a regular file honours a size limit and refuses other kinds of path with a
 * status and a matching text. Each refusal must also leave the caller's string as it was, so a
 * caller can keep a default in it.
 */
#include "foundation/RegularFile.h"

#include <gtest/gtest.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "TempDirTest.h"

namespace {

using Common::FileReadStatus;

class RegularFileTest : public TempDirTest {};

TEST_F(RegularFileTest, ReadsARegularFileUpToTheLimit) {
    std::string contents = "unchanged";
    // The limit is inclusive: 4 bytes pass with a limit of 4, and 5 are too many.
    EXPECT_TRUE(Common::ReadRegularFile(write("f", "abcd"), 4, contents).ok());
    EXPECT_EQ(contents, "abcd");
    contents = "unchanged";
    const Common::FileReadResult over = Common::ReadRegularFile(write("g", "abcde"), 4, contents);
    EXPECT_EQ(over.status, FileReadStatus::TooLarge);
    // The text names the limit passed here, not the one used for the read: 65536 / 1024 gives 64
    // KiB.
    EXPECT_EQ(Common::FileReadProblem(over, 64 * 1024), "is larger than 64 KiB");
    EXPECT_EQ(contents, "unchanged");
}

// None of these may block or read without end.
TEST_F(RegularFileTest, RefusesEveryOtherKindWithoutBlocking) {
    const std::string target = write("target", "x");
    ASSERT_EQ(::symlink(target.c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(::symlink("/dev/zero", (dir + "/zero").c_str()), 0);
    // Opening a pipe for reading normally waits for a writer, and this one has none, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo((dir + "/pipe").c_str(), 0600), 0);
    const struct {
        std::string path;
        FileReadStatus status;
        const char* problem;
    } cases[] = {
        {dir + "/link", FileReadStatus::Link, "is a symbolic link"},
        {dir + "/zero", FileReadStatus::Link, "is a symbolic link"},
        {dir + "/pipe", FileReadStatus::NotRegular, "is not a regular file"},
        {"/dev/zero", FileReadStatus::NotRegular, "is not a regular file"},
        {dir, FileReadStatus::Directory, "is a directory"},
        {dir + "/none", FileReadStatus::Missing, "does not exist"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        std::string contents;
        const Common::FileReadResult result = Common::ReadRegularFile(c.path, 1 << 20, contents);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(Common::FileReadProblem(result, 1 << 20), c.problem);
        EXPECT_TRUE(contents.empty());
    }
    // Allowed to follow a link, the kind of what it names still counts.
    std::string contents;
    EXPECT_TRUE(Common::ReadRegularFile(dir + "/link", 16, contents, true).ok());
    EXPECT_EQ(contents, "x");
    // The link now leads to an endless device, and the answer is about its kind, not its size.
    EXPECT_EQ(Common::ReadRegularFile(dir + "/zero", 16, contents, true).status, FileReadStatus::NotRegular);
}

} // namespace
