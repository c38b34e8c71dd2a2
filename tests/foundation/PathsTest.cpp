/*
 * Checks the path helpers and the bounded copy functions. The file tests use real files in a
 * temporary directory, while the splitting tests work on text alone, from one table that feeds the
 * same path to five functions. The copy tests cover results that fit, up to an exactly full
 * buffer, and then the failures, which must both return nonzero and clear the destination.
 */
#include "foundation/BoundedCopy.h"
#include "foundation/Paths.h"

#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

TEST(Paths, FileTests) {
    // mkdtemp writes the unique name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char dir[] = "/tmp/vek_paths_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string file = std::string(dir) + "/f.txt";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);

    EXPECT_TRUE(VEKCOMMON::FileExists(file));
    EXPECT_TRUE(VEKCOMMON::FileReadable(file));
    EXPECT_FALSE(VEKCOMMON::FileExists(dir));
    EXPECT_FALSE(VEKCOMMON::FileReadable(dir));
    EXPECT_FALSE(VEKCOMMON::FileExists(std::string(dir) + "/missing"));
    // The device exists and can be opened, yet the answer is false: as with the directory above,
    // only a regular file counts.
    EXPECT_FALSE(VEKCOMMON::FileExists("/dev/null"));

    // The file goes first, since rmdir removes only an empty directory.
    std::remove(file.c_str());
    rmdir(dir);
}

struct PathCase {
    const char* path;
    const char* strip;
    const char* ext;
    const char* name;
    const char* noExt;
    const char* dir;
};

TEST(Paths, Pieces) {
    // The extension starts at the last dot of the whole path, while name, stem and directory need
    // a separator: "b.zip" has an extension but an empty name. In "/tmp//\" the split is at the
    // last forward slash, although a backslash follows; backslashes split the path that has no
    // forward slash.
    const PathCase cases[] = {
        {"/a/b.zip", "/a/b.zip", ".zip", "b.zip", "b", "/a/"},
        {"b.zip", "b.zip", ".zip", "", "", ""},
        {"/a/", "/a", "", "", "", "/a/"},
        {"/a/b.tar.gz", "/a/b.tar.gz", ".gz", "b.tar.gz", "b.tar", "/a/"},
        {"/tmp//\\", "/tmp", "", "\\", "\\", "/tmp//"},
        {"///", "", "", "", "", "///"},
        {"C:\\dir\\sub\\f.log", "C:\\dir\\sub\\f.log", ".log", "f.log", "f", "C:\\dir\\sub\\"},
        // A dot in a directory part: the name has no extension of its own.
        {"a.b/c", "a.b/c", ".b/c", "c", "c", "a.b/"},
        {"/x/noext", "/x/noext", "", "noext", "noext", "/x/"},
        {"", "", "", "", "", ""},
    };
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(VEKCOMMON::StripTrailingSlash(c.path), c.strip);
        EXPECT_EQ(VEKCOMMON::GetFileExtension(c.path), c.ext);
        EXPECT_EQ(VEKCOMMON::GetFileName(c.path), c.name);
        EXPECT_EQ(VEKCOMMON::GetNoExtensionFileName(c.path), c.noExt);
        EXPECT_EQ(VEKCOMMON::GetFileDirectory(c.path), c.dir);
    }
}

TEST(Paths, HostFacts) {
    EXPECT_EQ(VEKCOMMON::IsAdmin(), geteuid() == 0);
    EXPECT_EQ(VEKCOMMON::OSName(), "Linux");
    EXPECT_FALSE(VEKCOMMON::SystemName().empty());
    EXPECT_EQ(Common::moduleName(), "application.exe");
}

TEST(BoundedCopy, CopiesWithinCapacity) {
    char buf[8];
    EXPECT_EQ(_DV_strcpy(buf, sizeof buf, "abc"), 0);
    EXPECT_STREQ(buf, "abc");
    EXPECT_EQ(_DV_strcat(buf, sizeof buf, "de"), 0);
    EXPECT_STREQ(buf, "abcde");
    // The count of 2 takes "fg", which makes 7 characters and the terminator: exactly the 8 bytes
    // available.
    EXPECT_EQ(_DV_strncat(buf, sizeof buf, "fghij", 2), 0);
    EXPECT_STREQ(buf, "abcdefg");
    EXPECT_EQ(_DV_strncpy(buf, sizeof buf, "xyzw", 2), 0);
    EXPECT_STREQ(buf, "xy");
    unsigned char bytes[4] = {0};
    const unsigned char src[4] = {1, 2, 3, 4};
    EXPECT_EQ(_DV_memcpy(bytes, sizeof bytes, src, 4), 0);
    EXPECT_EQ(std::memcmp(bytes, src, 4), 0);
}

TEST(BoundedCopy, OverCapacityFailsAndClears) {
    char buf[8];
    std::memset(buf, 'Q', sizeof buf);
    // The text needs 12 bytes with its terminator. The fill of Q leaves the buffer unterminated,
    // so a failure that did not clear it would be seen.
    EXPECT_NE(_DV_strncpy(buf, sizeof buf, "hello world", 20), 0);
    EXPECT_EQ(buf[0], '\0');

    std::memset(buf, 'Q', sizeof buf);
    EXPECT_NE(_DV_strcpy(buf, sizeof buf, "123456789"), 0);
    EXPECT_EQ(buf[0], '\0');

    std::strcpy(buf, "abcd");
    EXPECT_NE(_DV_strcat(buf, sizeof buf, "efghij"), 0);
    EXPECT_EQ(buf[0], '\0');

    unsigned char bytes[4] = {9, 9, 9, 9};
    const unsigned char src[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_NE(_DV_memcpy(bytes, sizeof bytes, src, sizeof src), 0);
    for (unsigned char b : bytes)
        EXPECT_EQ(b, 0);

    EXPECT_NE(_DV_strcpy(nullptr, 8, "a"), 0);
    // With a capacity of 0 there is no byte to clear, so the return value is the one sign of
    // failure.
    EXPECT_NE(_DV_strcpy(buf, 0, "a"), 0);
}

} // namespace
