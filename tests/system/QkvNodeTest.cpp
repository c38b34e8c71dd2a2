/*
 * Checks how GetQKVNodeName derives the name of a driver's device node and creates the node. The
 * host number comes from the driver's /proc directory, the node number from the hosts before it in
 * /sys, and the major number from /proc/devices; the fixture sets up all three and the tests
 * change one at a time.
 */
#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include "sim/host/Host.h"
#include "system/FileItem.h"
#include "system/LegacyRaid.h"

using Core::SysMod::Host::FileKind;
using Core::SysMod::Host::FileStatus;

namespace {

class QkvNode : public ::testing::Test {
protected:
    void SetUp() override {
        sim.Install();
        // Host 2 is the one looked up. Of hosts 0 and 1 only host 0 belongs to the driver, so one
        // node comes earlier and the number is 1.
        sim.AddDirectory("/proc/scsi/qkvraid/host2");
        sim.AddFile("/sys/class/scsi_host/host0/proc_name", "qkvraid\n");
        sim.AddFile("/sys/class/scsi_host/host1/proc_name", "  other \n");
        sim.AddFile("/proc/devices", "Character devices:\n  1 mem\n 10 misc\n245 qkv\n");
    }
    FileStatus status(const std::string& path) {
        FileStatus st;
        EXPECT_EQ(sim.LStat(path, st), 0) << path;
        return st;
    }
    Sim::Host sim;
};

} // namespace

TEST_F(QkvNode, CountsEarlierDriverHostsAndMakesTheNode) {
    FMDirectory dir("/proc/scsi/qkvraid");
    std::string node;
    ASSERT_TRUE(Core::SysMod::GetQKVNodeName(dir, node));
    EXPECT_EQ(node, "/dev/qkv1");  // host0 is the driver's, host1 is not
    FileStatus st = status(node);
    EXPECT_EQ(st.kind, FileKind::CharDevice);
    // The major number is the 245 listed for qkv, and the minor is the node number.
    EXPECT_EQ(st.rdevice, makedev(245, 1));
    EXPECT_EQ(st.mode, 0u);
}

TEST_F(QkvNode, RemakesANodeWithAnotherNumberAndKeepsOtherFiles) {
    // The name is right but the device number is not, so the node must be replaced.
    sim.AddCharDevice("/dev/qkv1", 9, 9);
    FMDirectory dir("/proc/scsi/qkvraid");
    std::string node;
    ASSERT_TRUE(Core::SysMod::GetQKVNodeName(dir, node));
    EXPECT_EQ(status(node).rdevice, makedev(245, 1));

    // A regular file in the node's place is never removed: the node is bad.
    sim.Remove("/dev/qkv1");
    sim.AddFile("/dev/qkv1", "keep");
    EXPECT_FALSE(Core::SysMod::GetQKVNodeName(dir, node));
    std::string text;
    ASSERT_TRUE(sim.Contents("/dev/qkv1", text));
    EXPECT_EQ(text, "keep");
}

TEST_F(QkvNode, FailsWithoutHostEntryOrDriverMajor) {
    std::string node;
    FMDirectory empty("/proc/scsi/none");
    sim.AddDirectory("/proc/scsi/none");
    EXPECT_FALSE(Core::SysMod::GetQKVNodeName(empty, node));

    sim.AddFile("/proc/devices", "Character devices:\n  1 mem\n");
    FMDirectory dir("/proc/scsi/qkvraid");
    EXPECT_FALSE(Core::SysMod::GetQKVNodeName(dir, node));
    FileStatus st;
    // Without a major number the call fails before a node is made.
    EXPECT_NE(sim.LStat("/dev/qkv1", st), 0);
}
