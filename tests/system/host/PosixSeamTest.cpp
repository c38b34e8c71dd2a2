#include "system/host/Seam.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

using namespace Core::SysMod::Host;

TEST(PosixSeam, FilesLinesAndKinds) {
    char path[] = "/tmp/vekseamXXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    Seam& s = PosixSeam();
    ASSERT_TRUE(s.WriteFile(path, "one\r\ntwo\nthree", false));
    std::vector<std::string> lines;
    ASSERT_TRUE(s.ReadLines(path, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "three"}));
    FileStatus st;
    ASSERT_EQ(s.Stat(path, st), 0);
    EXPECT_EQ(st.kind, FileKind::Regular);
    EXPECT_EQ(st.size, 14u);
    EXPECT_EQ(s.Unlink(path), 0);
    std::string gone;
    EXPECT_FALSE(s.ReadFile(path, gone));
}

TEST(PosixSeam, NoManagementInterfaceOnThisHost) {
    Seam* previous = InstallHost(nullptr);
    vmk_MgmtApiSignature sig{};
    vmk_MgmtUserHandle h = 99;
    // Init fails with a positive status and leaves no handle.
    EXPECT_GT(vmk_MgmtUserInit(&sig, 0, &h), 0);
    EXPECT_EQ(h, 0u);
    EXPECT_NE(vmk_MgmtUserCallbackInvokeInt(1, 0, 16, 2, nullptr, nullptr), 0);
    InstallHost(previous);
}

TEST(PosixSeam, VendorLibraryAbsent) {
    std::string target;
    EXPECT_FALSE(PosixSeam().VendorLibraryLoad("/nonexistent/libvendor.so", target));
    EXPECT_EQ(PosixSeam().VendorOpenRequest("/dev/null", 2), -1);
}
