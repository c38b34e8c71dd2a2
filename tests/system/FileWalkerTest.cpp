#include <gtest/gtest.h>

#include <string>

#include "sim/host/Host.h"
#include "system/FileItem.h"

namespace {

struct Walker : ::testing::Test {
    Sim::Host sim;
    void SetUp() override { sim.Install(); }
};

TEST_F(Walker, ItemsDescribeThemselvesAndTheirLinks) {
    sim.AddFile("/sys/a/b/c/d", "x\n");
    sim.AddSymlink("/dev/qkv0", "qkvc0");
    sim.AddCharDevice("/dev/qkvc0", 250, 0);

    FMItem link("/dev/qkv0");
    ASSERT_TRUE(link.UpdateStatInfo(false));
    EXPECT_TRUE(link.isSymLink());
    EXPECT_EQ(link.dirName(), "/dev");
    EXPECT_EQ(FMSymLink("/dev/qkv0").ReadLink(), "qkvc0");
    EXPECT_EQ(FMSymLink("/dev/qkvc0").ReadLink(), "");
    EXPECT_EQ(link.canonicalName(), "/dev/qkvc0");

    FMItem missing("/dev/none");
    EXPECT_FALSE(missing.UpdateStatInfo(false));
    EXPECT_EQ(missing.lastError(), ENOENT);
    EXPECT_EQ(missing.canonicalName(), "");
    EXPECT_EQ(missing.canonicalDirDepth(), 1);

    FMItem deep("/sys/a/b/c/d");
    EXPECT_EQ(deep.canonicalDirName(0), "d");
    EXPECT_EQ(deep.canonicalDirName(1), "/sys/a/b/c");
    EXPECT_EQ(deep.canonicalDirName(3), "/sys/a");
    EXPECT_EQ(deep.canonicalDirName(5), "/");
    EXPECT_EQ(deep.canonicalDirName(9), "/");

    EXPECT_EQ(FMItem::dirName("qkv0"), ".");
    EXPECT_EQ(FMItem::dirName("/qkv0"), "/");
    EXPECT_EQ(FMItem::baseName("/sys/a/"), "a");
}

TEST_F(Walker, DirectoriesListAndFindTheirChildren) {
    sim.AddDirectory("/sys/class/scsi_host/host3");
    sim.AddDirectory("/sys/class/scsi_host/host1");
    sim.AddFile("/sys/class/scsi_host/other/host9", "");
    FMDirectory hosts("/sys/class/scsi_host");
    Common::list<FMItem> children;
    EXPECT_EQ(hosts.GetChildren(children), 3);
    std::string first = hosts.FindFirstChild("host*", false);
    EXPECT_TRUE(first == "/sys/class/scsi_host/host1" || first == "/sys/class/scsi_host/host3") << first;
    EXPECT_EQ(hosts.FindFirstChild("host9", false), "");
    EXPECT_EQ(hosts.FindFirstChild("host9", true), "/sys/class/scsi_host/other/host9");
    Common::list<FMItem> found;
    EXPECT_EQ(hosts.FindChildren("host?", found, true, false), 3);

    sim.AddFile("/tmp/plain", "x");
    FMDirectory plain("/tmp/plain");
    children.push_back(FMItem("kept"));
    EXPECT_EQ(plain.GetChildren(children), 0);
    EXPECT_TRUE(children.empty());
}

TEST_F(Walker, RegularFilesGiveLinesAndWords) {
    sim.AddFile("/proc/devices", "Character devices:\n  1 mem\n250 qkv\n" + std::string(100, 'L') + "\n");
    FMRegularFile devices("/proc/devices");
    EXPECT_EQ(devices.ReadLine(), "Character devices:\n");
    EXPECT_EQ(devices.ReadLineToFirstWhitespace(), "Character");
    ASSERT_TRUE(devices.FindOpen());
    std::string line;
    ASSERT_TRUE(devices.FindLine("250", line, -1));
    EXPECT_EQ(line, "250 qkv\n");
    EXPECT_FALSE(devices.FindLine("250", line, -1));   // the search goes on after the line
    ASSERT_TRUE(devices.FindLine("250", line, 0));
    EXPECT_FALSE(devices.FindLine("", line, 0));
    ASSERT_TRUE(devices.FindLine("LLL", line, 0));
    EXPECT_EQ(line.size(), 79u);
    devices.FindClose();
    EXPECT_FALSE(devices.FindLine("250", line, 0));

    sim.AddFile("/tmp/long", std::string(100, 'x') + "\n");
    EXPECT_EQ(FMRegularFile("/tmp/long").ReadLine(), std::string(79, 'x'));
    EXPECT_EQ(FMRegularFile("/tmp").ReadLine(), "");
    EXPECT_FALSE(FMRegularFile("/tmp").FindOpen());
}

} // namespace
