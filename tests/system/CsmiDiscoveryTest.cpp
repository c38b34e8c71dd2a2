/*
 * Checks the discovery of CSMI host bus adapters and of the devices behind them. A JSON scenario
 * describes two adapters, a Sim::Host built from it is installed, and Adapters() runs the adapter
 * discovery. The string found for an adapter is then passed to DiscoverUnmaskedPhysicalDevices,
 * which fills a map from SCSI device type to a list of device strings. Fields() splits such a
 * string, and the tests compare single fields by their index, so a change in the field order
 * breaks them all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "system/DiscoverPhysicalDevices.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"
#include "tests/system/DiscoveryScenario.h"
#include "tests/system/LogCapture.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// Adapter 0 on node 7 with directly attached drives (one a tape), adapter 1
// with its drives and enclosure behind an expander.
std::string Scenario(const std::string& extra = std::string()) {
    // The extra text is inserted into the first adapter's object right after its csmiNode value,
    // so it must begin with a comma; the empty default leaves the JSON valid.
    return R"({"controllers": [
    {"serial": "HBA0", "productId": "VEK HBA 8i", "firmware": "2.10", "slot": 3, "driver": "mpt2sas", "csmiNode": 7)" +
           extra + R"(,
     "pci": {"vendor": "0xFE5B", "device": "0x0087", "address": "0000:0a:00.1"},
     "drives": [
        {"port": "1I", "box": 1, "bay": 1, "interface": "SAS", "blocks": 1000, "model": "VK600SAS", "sasAddress": "5FE57A2D3E4F6A7B"},
        {"port": "1I", "box": 1, "bay": 2, "interface": "SATA", "blocks": 1000, "sasAddress": "5FE57A0000000102"},
        {"port": "1I", "box": 1, "bay": 3, "interface": "SAS", "blocks": 1000, "tape": true, "sasAddress": "5FE57A0000000103"}]},
    {"serial": "HBA1", "productId": "VEK HBA 16e", "firmware": "3.1", "driver": "mpt2sas", "csmiNode": 9,
     "expander": {"sasAddress": "5FE57A00000000EE"},
     "pci": {"vendor": "0xFE5B", "device": "0x0087", "address": "0000:0b:00.0"},
     "enclosures": [{"port": "1E", "box": 1, "bays": 12, "sasAddress": "5FE57A00000000ED"}],
     "drives": [
        {"port": "1E", "box": 1, "bay": 1, "interface": "SAS", "blocks": 1000, "sasAddress": "5FE57A0000000203"},
        {"port": "1E", "box": 1, "bay": 2, "interface": "SATA", "blocks": 1000, "sasAddress": "5FE57A0000000201"},
        {"port": "1E", "box": 1, "bay": 3, "interface": "SAS", "blocks": 1000, "sasAddress": "5FE57A0000000202"}]}]})";
}

// Needs an installed Sim::Host, because discovery works on the host that is current. It also
// checks that the adapters do not turn up in the first list, and returns the second.
Common::list<std::string> Adapters() {
    Common::list<std::string> controllers, hbas, nvme, fourth;
    D::StorageAdapterDiscoveryPredicate base;
    D::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, base);
    EXPECT_TRUE(controllers.empty());
    return hbas;
}

TEST(CsmiDiscovery, HostBusAdaptersAreFoundOnTheirNodes) {
    Sim::Host sim(ScenarioOf(Scenario()));
    sim.Install();
    Common::list<std::string> hbas = Adapters();
    // Stops the test before front() and back() are used on an empty list.
    ASSERT_EQ(hbas.size(), 2u);
    std::vector<std::string> a = Fields(hbas.front());
    // The node number is the scenario's csmiNode, not the position of the adapter: the first is 7
    // and the second 9.
    EXPECT_EQ(a[4], "/dev/mpt2ctl:7");
    EXPECT_EQ(a[5], "S:3");
    EXPECT_EQ(a[6], "HBA0");
    EXPECT_EQ(a[7], "2.10-0.0");
    EXPECT_EQ(a[9], "OK");
    // The PCI address 0000:0a:00.1 without separators: domain 0000, bus 0A, device 00 and function
    // 01.
    EXPECT_EQ(a[15], "00000A0001");
    EXPECT_EQ(a[23], "CSMI_HBA");
    EXPECT_NE(a[13], "");
    EXPECT_EQ(Fields(hbas.back())[4], "/dev/mpt2ctl:9");
}

TEST(CsmiDiscovery, DirectlyAttachedDrivesAreNamedByPhyAndSasAddress) {
    Sim::Host sim(ScenarioOf(Scenario()));
    sim.Install();
    Common::list<std::string> hbas = Adapters();
    ASSERT_FALSE(hbas.empty());
    D::PhysicalDeviceMap devices;
    // Created after the adapter discovery, so that only the lines of the device discovery are
    // captured.
    SysTest::LogCapture log(8);
    EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(hbas.front(), devices), 2);   // the tape drive is left out
    EXPECT_TRUE(log.Has("Entered DiscoverCSMIPhysicalDevices."));
    EXPECT_TRUE(log.Has("CSMI GetPhysInfo returns 8 phys"));
    // The log counts phys from 0, so phy 2 is the tape drive in bay 3. It is seen as an end device
    // and inquired, and only then left out; phy 3 has nothing attached.
    EXPECT_TRUE(log.Has("Phy 2: End device."));
    EXPECT_TRUE(log.Has("Phy 3: Unknown or not connected."));
    // The product identification and what follows it, up to the first zero byte.
    EXPECT_TRUE(log.Has("Direct Access Device. Product ID: VK600SAS            "));
    EXPECT_TRUE(log.Has("DiscoverCSMIPhysicalDevices discovered 2 devices"));
    EXPECT_TRUE(log.Has("DiscoverUnmaskedPhysicalDevices discovered 2 devices"));
    bool tape = false;
    // Compares only the beginning of the line, because the text after it depends on the tape
    // drive's product identification.
    for (const std::string& line : log.Lines()) tape = tape || line.rfind("Sequential Access Device. Product ID: ", 0) == 0;
    EXPECT_TRUE(tape);
    ASSERT_EQ(devices.size(), 1u);
    ASSERT_EQ(devices[0].size(), 2u);
    // Ascending by the address read with byte 7 most significant.
    std::vector<std::string> first = Fields(devices[0].front());
    std::vector<std::string> second = Fields(devices[0].back());
    // The number after CSMI: is the phy and the rest is the SAS address: bay 2 sits on phy 1 and
    // bay 1 on phy 0. The order follows the address, so the drive in bay 2 comes first: its last
    // byte is 02 against 7B.
    EXPECT_EQ(first[21], "CSMI:1:5FE57A0000000102");
    EXPECT_EQ(second[21], "CSMI:0:5FE57A2D3E4F6A7B");
    // Field 24 is the parent's address, which is all zeros for a drive attached directly to the
    // adapter.
    EXPECT_EQ(second[24], "CSMI:0:0000000000000000");
    EXPECT_EQ(second[20], "3");
    EXPECT_EQ(second[23], "PHYSICAL_DRIVE");
    EXPECT_EQ(second[19], "");
    EXPECT_EQ(second[4], "/dev/mpt2ctl:7");
}

TEST(CsmiDiscovery, ExpandersAreWalkedOnceAndTheirVirtualEnclosureProbed) {
    Sim::Host sim(ScenarioOf(Scenario()));
    sim.Install();
    Common::list<std::string> hbas = Adapters();
    ASSERT_EQ(hbas.size(), 2u);
    D::PhysicalDeviceMap devices;
    // Three drives, the expander itself and the enclosure make 5. They are filed by SCSI device
    // type: 0 for the disks, 5 for the expander and 6 for the enclosure.
    EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(hbas.back(), devices), 5);
    ASSERT_EQ(devices[0].size(), 3u);
    ASSERT_EQ(devices[5].size(), 1u);
    ASSERT_EQ(devices[6].size(), 1u);
    std::vector<std::string> expander = Fields(devices[5].front());
    EXPECT_EQ(expander[21], "CSMI:0:5FE57A00000000EE");
    EXPECT_EQ(expander[23], "EXPANDER");
    EXPECT_EQ(expander[24], "CSMI:0:0000000000000000");
    std::vector<std::string> sep = Fields(devices[6].front());
    EXPECT_EQ(sep[21], "CSMI:0:5FE57A00000000ED");
    // A device behind the expander names it as parent, whereas the expander's own parent address
    // is all zeros.
    EXPECT_EQ(sep[24], "CSMI:0:5FE57A00000000EE");
    std::vector<std::string> names;
    for (Common::list<std::string>::iterator d = devices[0].begin(); d != devices[0].end(); ++d)
        names.push_back(Fields(*d)[21]);
    // The scenario lists the drives as 0203, 0201, 0202, so this order comes from sorting by
    // address and not from the bays. A repeated walk of the expander would show up as duplicate
    // names.
    EXPECT_EQ(names, (std::vector<std::string>{"CSMI:0:5FE57A0000000201", "CSMI:0:5FE57A0000000202",
                                               "CSMI:0:5FE57A0000000203"}));
}

TEST(CsmiDiscovery, AnAdapterReportingMorePhysThanItsBufferHoldsIsReadWithinIt) {
    // The adapter claims 255 phys, far more than the 8 it reports otherwise, and the result must
    // still be the same two drives.
    Sim::Host sim(ScenarioOf(Scenario(R"(, "reportedPhys": 255)")));
    sim.Install();
    Common::list<std::string> hbas = Adapters();
    ASSERT_FALSE(hbas.empty());
    D::PhysicalDeviceMap devices;
    EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(hbas.front(), devices), 2);
}

TEST(CsmiDiscovery, AnAdapterWhoseNodeDoesNotOpenHasNoDevices) {
    Sim::Host sim(ScenarioOf(Scenario()));
    sim.Install();
    // A handle made by hand with only the node and the adapter type filled in. Node 200 does not
    // exist in the scenario, so the open fails with ENOENT, logged as code 2.
    std::string f[28];
    f[4] = "/dev/mpt2ctl:200";
    f[23] = "CSMI_HBA";
    D::PhysicalDeviceMap devices;
    // An entry left from an earlier run: the map must be emptied even when the node cannot be
    // opened, otherwise stale devices would remain next to a count of 0.
    devices[0].push_back("old");
    SysTest::LogCapture log(8);
    EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(Core::SysMod::toDeviceInfo(f), devices), 0);
    EXPECT_TRUE(devices.empty());
    EXPECT_TRUE(log.Has("Node open failed in DiscoverCSMIPhysicalDevices. Code: 0x00000002"));
    EXPECT_TRUE(log.Has("DiscoverCSMIPhysicalDevices discovered 0 devices"));
}

} // namespace
