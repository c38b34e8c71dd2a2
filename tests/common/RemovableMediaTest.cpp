// Removable devices on the simulated host: partitions stand for their disk,
// the boot partition and the management processor's media are left out,
// and a mounted medium keeps the files and folders written to it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "common/RemovableMedia.h"
#include "sim/host/Host.h"
#include "tests/TestData.h"

namespace {

Sim::Scenario scenario(const std::string& file) {
    Sim::Scenario s;
    std::string error;
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("sim/" + file), s, error)) << error;
    return s;
}

const std::string kById = "/dev/disk/by-id/";

std::vector<std::string> listed(const Common::map<std::string, std::string>& devices) {
    std::vector<std::string> lines;
    for (const auto& d : devices)
        lines.push_back(d.first.substr(kById.size()) + " = " + d.second);
    return lines;
}

TEST(RemovableMedia, PartitionsOverDisksWithoutBootOrVirtualMedia) {
    Sim::Host host(scenario("removable-media.json"));
    host.Install();
    Common::map<std::string, std::string> devices;
    ASSERT_TRUE(VEKCOMMON::GetRemovableDevices(devices));
    const std::vector<std::string> expected = {
        "usb-Brindle_BootDisk_BD77-0:0-part2 = Brindle BootDisk BD77-0:0-part2",
        "usb-QR_QLM_LUN_01-0:0 = QR QLM LUN 01-0:0",
        "usb-Quillon_FlashKey_QF0001-0:0-part1 = Quillon FlashKey QF0001-0:0-part1",
        "usb-Quillon_FlashKey_QF0001-0:0-part2 = Quillon FlashKey QF0001-0:0-part2",
        "usb-Tamsin_PocketDrive_TP42-0:0 = Tamsin PocketDrive TP42-0:0",
    };
    EXPECT_EQ(listed(devices), expected);
    EXPECT_TRUE(VEKCOMMON::IsSpecialMount(kById + "usb-Brindle_BootDisk_BD77-0:0-part1"));
    EXPECT_FALSE(VEKCOMMON::IsSpecialMount(kById + "usb-Brindle_BootDisk_BD77-0:0-part2"));
    // A node itself is no link.
    EXPECT_FALSE(VEKCOMMON::IsSpecialMount("/dev/sdc1"));
}

TEST(RemovableMedia, NoDeviceGivesAnEmptyList) {
    Sim::Host host;
    host.Install();
    Common::map<std::string, std::string> devices;
    EXPECT_FALSE(VEKCOMMON::GetRemovableDevices(devices));
    EXPECT_TRUE(devices.empty());
}

TEST(RemovableMedia, FilenamesMatchedSortedAndEmptyOnBadInput) {
    Sim::Host host(scenario("removable-media-two.json"));
    host.Install();
    const Common::list<std::string> names = VEKCOMMON::GetFilenamesFor(kById, "Pocket\\|Flash");
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()),
              (std::vector<std::string>{"usb-Quillon_FlashKey_QF0001-0:0", "usb-Tamsin_PocketDrive_TP42-0:0"}));
    EXPECT_TRUE(VEKCOMMON::GetFilenamesFor("/no/such/dir", "").empty());
    EXPECT_TRUE(VEKCOMMON::GetFilenamesFor(kById, "[").empty());
}

// A fixed mount point under /tmp could be planted by another user, and a busy
// mount taken as success would leave the report beside the medium: the
// device goes on a fresh private directory, and busy elsewhere is a failure.
TEST(RemovableMedia, MountsOnAPrivateDirectoryNotAPlantableOneAndBusyElsewhereFails) {
    Sim::Host host(scenario("removable-media-two.json"));
    host.Install();
    const std::string device = kById + "usb-Tamsin_PocketDrive_TP42-0:0";
    std::string directory, error;
    ASSERT_TRUE(VEKCOMMON::MountDevice(device, directory, error)) << error;
    EXPECT_EQ(error, "");
    struct stat status;
    ASSERT_EQ(::lstat(directory.c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    std::ofstream(directory + "/r.zip", std::ios::binary) << "PK report";
    std::string table;
    ASSERT_TRUE(host.ReadFile("/proc/mounts", table));
    EXPECT_NE(table.find(device + " " + directory + " vfat"), std::string::npos);
    // The same device cannot be mounted a second time on another directory.
    std::string second;
    EXPECT_FALSE(VEKCOMMON::MountDevice(device, second, error));
    EXPECT_EQ(error, "ERROR: could not mount device\nerrno=16\n");
    EXPECT_TRUE(VEKCOMMON::UnmountRemovableDevice(directory));
    EXPECT_NE(::lstat(directory.c_str(), &status), 0);
    EXPECT_EQ(host.MediumFiles(device), (std::map<std::string, std::string>{{"r.zip", "PK report"}}));
    EXPECT_FALSE(VEKCOMMON::UnmountRemovableDevice(directory));
}

// What the scenario puts on a medium is there at its first mount, and what
// a mount left there at the next; an entry that would lie outside the
// medium is not made.
TEST(RemovableMedia, AMediumKeepsItsFilesAndFoldersFromMountToMount) {
    Sim::Scenario s = scenario("removable-media-two.json");
    const std::string escape = "vekcli-medium-escape-" + std::to_string(::getpid());
    s.removableDevices.at(0).files = {
        {"reports", "", true}, {"reports/old.zip", "old", false}, {"../" + escape, "x", false}, {"/" + escape, "x", false}};
    Sim::Host host(s);
    host.Install();
    const std::string device = kById + s.removableDevices.at(0).name;
    std::string directory, error;
    ASSERT_TRUE(VEKCOMMON::MountDevice(device, directory, error)) << error;
    std::ifstream old(directory + "/reports/old.zip");
    std::string text;
    std::getline(old, text);
    EXPECT_EQ(text, "old");
    EXPECT_NE(::access(("/tmp/" + escape).c_str(), F_OK), 0);
    std::ofstream(directory + "/reports/new.zip", std::ios::binary) << "PK report";
    EXPECT_TRUE(VEKCOMMON::UnmountRemovableDevice(directory));
    const std::map<std::string, std::string> kept = {
        {"reports/", ""}, {"reports/new.zip", "PK report"}, {"reports/old.zip", "old"}};
    EXPECT_EQ(host.MediumFiles(device), kept);
    ASSERT_TRUE(VEKCOMMON::MountDevice(device, directory, error)) << error;
    EXPECT_EQ(::access((directory + "/reports/new.zip").c_str(), F_OK), 0);
    EXPECT_TRUE(VEKCOMMON::UnmountRemovableDevice(directory));
    EXPECT_EQ(host.MediumFiles(device), kept);
}

TEST(RemovableMedia, NodeThatIsNoBlockDeviceIsRefused) {
    Sim::Host host;
    host.AddFile("/dev/disk/by-id/usb-Plain_File-0:0", "not a disk");
    host.Install();
    std::string directory, error;
    EXPECT_FALSE(VEKCOMMON::MountDevice("/dev/disk/by-id/usb-Plain_File-0:0", directory, error));
    EXPECT_EQ(error, "ERROR: could not mount device\nerrno=" + std::to_string(ENOTBLK) + "\n");
    EXPECT_EQ(directory, "");
}

} // namespace
