#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "system/EsxiDiscovery.h"
#include "system/LegacyRaid.h"
#include "system/SysModUtils.h"
#include "tests/system/DiscoveryScenario.h"
#include "tests/system/LogCapture.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// n SIS controllers; controller i answers with the virtual address i+1:0:0
// and has subsystem id 0x0700 + i, so a handle shows which node it came from.
std::string SisScenario(int n, const std::string& extra = std::string()) {
    std::string json = R"({"controllers": [)";
    for (int i = 0; i < n; ++i) {
        char pci[64];
        std::snprintf(pci, sizeof pci, "0000:%02x:00.0", 0x10 + i);
        json += std::string(i ? "," : "") + R"({"serial": "SIS)" + std::to_string(i) +
                R"(", "driver": "qkvraid", "scsiHost": )" + std::to_string(i) + R"(, "virtualAddress": [)" +
                std::to_string(i + 1) + R"(, 0, 0], "sepTarget": )" + std::to_string(i + 2) + extra +
                R"(, "pci": {"vendor": "0x1387", "device": "0x0285", "subvendor": "0x1387", "subdevice": )" +
                std::to_string(0x0700 + i) + R"(, "address": ")" + pci + R"("}})";
    }
    return json + "]}";
}

std::vector<std::vector<std::string>> Discover(D::StorageAdapterDiscoveryPredicate& predicate) {
    Common::list<std::string> controllers;
    D::DiscoverSISControllers(controllers, predicate);
    std::vector<std::vector<std::string>> out;
    for (Common::list<std::string>::iterator h = controllers.begin(); h != controllers.end(); ++h) {
        std::string f[28];
        Core::SysMod::toPropertyTable(*h, f);
        out.emplace_back(f, f + 28);
    }
    return out;
}

TEST(SisDiscovery, FilesSortByNumberSoTheTenthIsNotPairedWithTheSecondNode) {
    Sim::Host sim(ScenarioOf(SisScenario(12)));
    sim.Install();
    D::StorageAdapterDiscoveryPredicate base;   // kind 9 does not stop these
    std::vector<std::vector<std::string>> t = Discover(base);
    ASSERT_EQ(t.size(), 12u);
    for (int i = 0; i < 12; ++i) {
        char board[16];
        std::snprintf(board, sizeof board, "1387%04x", 0x0700 + i);
        EXPECT_EQ(t[i][1], board) << i;
        EXPECT_EQ(t[i][4], "/dev/qkv" + std::to_string(i));
        EXPECT_EQ(t[i][21], "SCSI:" + std::to_string(i + 1) + ":0:0") << i;
        EXPECT_EQ(t[i][6], "QKV" + std::to_string(i));
        EXPECT_EQ(t[i][3], "/proc/driver/qkvraid/" + std::to_string(i));
    }
    const std::vector<std::string>& f = t[0];
    EXPECT_EQ(f[0], "13870285");   // from the host's PCI list
    EXPECT_EQ(f[9], "OK");
    EXPECT_EQ(f[11], "QKVRAID");
    EXPECT_EQ(f[12], "qkvraid");
    EXPECT_EQ(f[13], "3.2.20.1");  // the driver's revision replaces the file's text
    EXPECT_EQ(f[14], "NO");
    EXPECT_EQ(f[15], "0000100000");
    EXPECT_EQ(f[20], "2");
    EXPECT_EQ(f[23], "ARRAY_CONTROLLER");
    EXPECT_EQ(f[24], "SCSI:1:0:0");
}

TEST(SisDiscovery, DroppedFilesKeepTheirPositionAndBadNodesFail) {
    Sim::Host sim(ScenarioOf(SisScenario(4)));
    sim.Install();
    sim.AddFile("/proc/scsi/qkvraid/0", "");                 // dropped: empty
    sim.Remove("/dev/qkv2");
    sim.AddCharDevice("/dev/qkv2", 250, 2);                  // not a link
    sim.Remove("/dev/qkv3");
    sim.AddFile("/dev/plain", "x");
    sim.AddSymlink("/dev/qkv3", "plain");                    // leads to a regular file
    D::StorageAdapterDiscoveryPredicate base;
    SysTest::LogCapture log(0x2000);
    std::vector<std::vector<std::string>> t = Discover(base);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0][4], "/dev/qkv1");
    EXPECT_EQ(t[0][1], "13870701");
    EXPECT_TRUE(log.Has("Node /dev/qkv3 is not valid"));
    EXPECT_FALSE(log.Has("Node /dev/qkv2 is not valid"));   // not a link: no message
    EXPECT_TRUE(log.Has("Node /dev/qkv1 is a valid device node!"));
    EXPECT_TRUE(log.Has("TestSISDeviceNode: Adapter passes!"));
    EXPECT_TRUE(log.Has("TestSISDeviceNode: Protocol Address: SCSI:2:0:0"));
    EXPECT_TRUE(log.Has("Board ID: 13870701"));
}

TEST(SisDiscovery, DefaultsAndThePredicate) {
    Sim::Host sim(ScenarioOf(SisScenario(1, R"(, "boardIdInFile": false)")));
    sim.Install();
    D::StorageAdapterDiscoveryPredicate base;
    std::vector<std::vector<std::string>> t = Discover(base);
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t[0][1], std::string(D::ControllerMakerPCIVendorID) + "0565");

    struct Refusing : D::StorageAdapterDiscoveryPredicate {
        bool CanDiscoverStorageAdapter(const std::string (&)[28], D::EnStorageAdapterType& kind) override {
            kind = D::STORAGE_ADAPTER_DRIVER_CONTROLLER;
            return false;
        }
    } refusing;
    EXPECT_TRUE(Discover(refusing).empty());
}

TEST(SisDiscovery, WithoutSupplementalInformationTheAdapterFindsItsOwnEnclosureDevice) {
    Sim::Host sim(ScenarioOf(SisScenario(2, R"(, "supplementalInfo": false)")));
    sim.Install();
    D::StorageAdapterDiscoveryPredicate base;
    std::vector<std::vector<std::string>> t = Discover(base);
    ASSERT_EQ(t.size(), 2u);
    // Channel 1 is bus 0; each adapter gets the device below its own host.
    EXPECT_EQ(t[0][21], "SCSI:0:2:0");
    EXPECT_EQ(t[1][21], "SCSI:0:3:0");
    EXPECT_EQ(t[1][24], "SCSI:0:3:0");
}

} // namespace

namespace {

TEST(SisDiscovery, RawRequestsReachTheAdaptersVirtualDevice) {
    Sim::Host sim(ScenarioOf(SisScenario(1, R"(, "arrays": [], "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 1000}])")));
    sim.Install();
    Core::SysMod::OpenDeviceNode node(std::string("/dev/qkv0"), false);
    ASSERT_TRUE(node.isOpen());
    unsigned char cdb[12] = {0xC3, 0x02, 0, 0, 0, 0, 0, 0, 0, 8, 0, 0};
    unsigned char data[8] = {};
    unsigned char sense[40] = {};
    unsigned int transferred = 0, senseReturned = 0;
    unsigned char scsiStatus = 0xFF, srbStatus = 0;
    ASSERT_TRUE(Core::SysMod::SendVEXSCSIPassthrough(node, 1, 0, 0, 12, cdb, transferred, data, sizeof data,
                                                     Interface::SysMod::Command::TRANSFER_IN, senseReturned, sense,
                                                     sizeof sense, scsiStatus, srbStatus));
    EXPECT_EQ(scsiStatus, 0);
    EXPECT_EQ(srbStatus, 1);
    EXPECT_EQ(transferred, 8u);
    EXPECT_EQ(data[3], 24);   // one drive

    // Another target: no device. A long CDB and a read without a buffer are refused unsent.
    ASSERT_TRUE(Core::SysMod::SendVEXSCSIPassthrough(node, 0, 1, 0, 12, cdb, transferred, data, sizeof data,
                                                     Interface::SysMod::Command::TRANSFER_IN, senseReturned, sense,
                                                     sizeof sense, scsiStatus, srbStatus));
    EXPECT_EQ(srbStatus, 0x20);
    std::size_t sent = sim.Controllers().History().size();
    unsigned char longCdb[17] = {0x12};
    EXPECT_FALSE(Core::SysMod::SendVEXSCSIPassthrough(node, 1, 0, 0, 17, longCdb, transferred, data, sizeof data,
                                                      Interface::SysMod::Command::TRANSFER_IN, senseReturned, sense,
                                                      sizeof sense, scsiStatus, srbStatus));
    EXPECT_FALSE(Core::SysMod::SendVEXSCSIPassthrough(node, 1, 0, 0, 6, cdb, transferred, nullptr, 0,
                                                      Interface::SysMod::Command::TRANSFER_IN, senseReturned, sense,
                                                      sizeof sense, scsiStatus, srbStatus));
    unsigned char testUnitReady[6] = {};
    EXPECT_TRUE(Core::SysMod::SendVEXSCSIPassthrough(node, 1, 0, 0, 6, testUnitReady, transferred, nullptr, 0,
                                                     Interface::SysMod::Command::TRANSFER_NONE, senseReturned, sense,
                                                     sizeof sense, scsiStatus, srbStatus));
    EXPECT_EQ(sim.Controllers().History().size(), sent + 1);
}

} // namespace
