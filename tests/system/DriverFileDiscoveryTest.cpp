#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"
#include "tests/system/DiscoveryScenario.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// Accepts every controller as a driver-file controller and keeps what it was offered.
struct Accepting : D::StorageAdapterDiscoveryPredicate {
    std::vector<std::vector<std::string>> offered;
    D::EnStorageAdapterType answer = D::STORAGE_ADAPTER_DRIVER_CONTROLLER;
    bool CanDiscoverStorageAdapter(const std::string (&table)[28], D::EnStorageAdapterType& kind) override {
        offered.emplace_back(table, table + 28);
        kind = answer;
        return true;
    }
};

const char* const kDriverFiles = R"({"controllers": [
    {"serial": "QR00", "productId": "VEK RAID 8i", "firmware": "8.32", "driver": "qrdv",
     "unknownBoard": true, "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0600",
             "address": "0000:03:00.0"}},
    {"serial": "QR01", "productId": "VEK RAID 8e", "firmware": "8.40", "driver": "qrdv", "pciIdInFile": false,
     "driverLine": "Driver Version: korpqi Driver", "driverVersionWord": 305419896,
     "unknownBoard": true, "pci": {"vendor": "0x1387", "device": "0x0291", "subvendor": "0x1387", "subdevice": "0x0601",
             "address": "0000:04:00.0"}},
    {"serial": "QR02", "productId": "VEK RAID 4i", "firmware": "1.00", "driver": "qrdv",
     "driverLine": "Driver Version: Other Driver", "driverVersionWord": 305419896,
     "unknownBoard": true, "pci": {"vendor": "0x1387", "device": "0x0292", "subvendor": "0x1387", "subdevice": "0x0602",
             "address": "0001:05:01.3"}},
    {"serial": "QC00", "productId": "VEK Smart 2", "firmware": "2.5", "driver": "qciss",
     "unknownBoard": true, "pci": {"vendor": "0x1387", "device": "0x0046", "subvendor": "0x1387", "subdevice": "0x4091",
             "address": "0000:06:00.0"}}]})";

std::vector<std::vector<std::string>> Tables(const Common::list<std::string>& handles) {
    std::vector<std::vector<std::string>> out;
    for (Common::list<std::string>::const_iterator h = handles.begin(); h != handles.end(); ++h) {
        std::string f[28];
        Core::SysMod::toPropertyTable(*h, f);
        out.emplace_back(f, f + 28);
    }
    return out;
}

struct DriverFiles : ::testing::Test {
    Sim::Host sim{ScenarioOf(kDriverFiles)};
    Common::list<std::string> controllers, hbas, nvme, fourth;
    void SetUp() override { sim.Install(); }
};

TEST_F(DriverFiles, ControllersAreReadTestedAndCompleted) {
    Accepting predicate;
    D::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, predicate);
    std::vector<std::vector<std::string>> t = Tables(controllers);
    ASSERT_EQ(t.size(), 4u);

    // qciss first, then qrdv0 .. qrdv2.
    EXPECT_EQ(t[0][3], "qciss0");
    EXPECT_EQ(t[0][4], "/dev/qciss-c0d0");
    EXPECT_EQ(t[0][11], "qciss");
    EXPECT_EQ(t[0][12], "");

    const std::vector<std::string>& q = t[1];
    EXPECT_EQ(q[0], "1387028f");
    EXPECT_EQ(q[1], "13870600");
    EXPECT_EQ(q[3], "qrdv0");
    EXPECT_EQ(q[4], "/dev/qrdv0");
    EXPECT_EQ(q[5], "UNKNOWN");
    EXPECT_EQ(q[7], " 8.32");
    EXPECT_EQ(q[9], "OK");
    EXPECT_EQ(q[11], "qrdv");
    EXPECT_EQ(q[12], "Pelmatic RAID");
    EXPECT_EQ(q[13], "3.2.20");
    EXPECT_EQ(q[15], "0000030000");
    EXPECT_EQ(q[20], "0");
    EXPECT_EQ(q[21], "CISS:0000000000000000");
    EXPECT_EQ(q[23], "ARRAY_CONTROLLER");

    // No PCI id in the file: the host's PCI list gives it. A driver line
    // without a version asks the driver, whose word is read by the driver name.
    EXPECT_EQ(t[2][0], "13870291");
    EXPECT_EQ(t[2][12], "korpqi");
    EXPECT_EQ(t[2][13], "1.2.52");
    EXPECT_EQ(t[3][12], "Other");
    EXPECT_EQ(t[3][13], "4660.86.0.120");
    EXPECT_EQ(t[3][15], "0001050103");
    EXPECT_TRUE(hbas.empty());
    EXPECT_TRUE(nvme.empty());
}

TEST_F(DriverFiles, NamesInByteOrderOnlyThoseOfTheDriver) {
    sim.AddFile("/proc/driver/qrdv/info", "Board ID: 0x06001387\n");
    sim.AddFile("/proc/driver/qrdv/qrdv10", "Firmware Version:1.2\n");
    sim.AddFile("/proc/driver/qrdv/qrdv7", "");
    sim.AddCharDevice("/dev/qrdv10", 105, 10);
    Accepting predicate;
    D::DiscoverDriverFileControllers(controllers, predicate);
    // qrdv10 sorts before qrdv2; the empty qrdv7 is offered with only its driver name.
    ASSERT_EQ(predicate.offered.size(), 6u);
    EXPECT_EQ(predicate.offered[3][7], "1.2\n");
    EXPECT_EQ(predicate.offered[5][11], "qrdv");
    for (int i = 0; i < 28; ++i)
        if (i != 11) {
            EXPECT_EQ(predicate.offered[5][i], "") << i;
        }
    std::vector<std::vector<std::string>> t = Tables(controllers);
    ASSERT_EQ(t.size(), 5u);   // qrdv7 has no node
    EXPECT_EQ(t[1][3], "qrdv0");
    EXPECT_EQ(t[2][3], "qrdv1");
    EXPECT_EQ(t[3][3], "qrdv10");
    EXPECT_EQ(t[4][3], "qrdv2");
}

TEST_F(DriverFiles, TheDriverKeysAndThePredicateDecide) {
    sim.AddFile("/proc/driver/qciss/qciss0",
                "Board ID: 0x40911387\nDriver Version: Example RAID Driver (v 3.4.20-110)\n");
    sim.AddFile("/proc/driver/qrdv/qrdv0",
                "Board ID: 0x06001387\nDriver Version: Example RAID Driver (v 3.4.20-110)\nFirmware Version: 8.32\n");
    Accepting predicate;
    D::DiscoverDriverFileControllers(controllers, predicate);
    std::vector<std::vector<std::string>> t = Tables(controllers);
    ASSERT_GE(t.size(), 2u);
    EXPECT_EQ(t[0][12], "");
    EXPECT_EQ(t[0][13], "3.2.0.20");   // asked of the driver, not read from the file
    EXPECT_EQ(t[1][12], "Example RAID");
    EXPECT_EQ(t[1][13], "3.4.20-110");
    EXPECT_EQ(t[1][7], " 8.32");

    for (D::EnStorageAdapterType kind : {D::STORAGE_ADAPTER_ANY, D::STORAGE_ADAPTER_NATIVE_QRDV}) {
        Accepting other;
        other.answer = kind;
        Common::list<std::string> none;
        EXPECT_EQ(D::DiscoverDriverFileControllers(none, other), 0);
        EXPECT_TRUE(none.empty());
        EXPECT_EQ(other.offered.size(), 4u);
    }
}

TEST_F(DriverFiles, TheWhiteListIsFilledOnceAndNeverToppedUp) {
    D::StorageAdapterDriverWhiteList.clear();
    D::StorageAdapterDiscoveryPredicate base;
    D::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, base);
    EXPECT_TRUE(controllers.empty());   // the base predicate's kind is not a driver-file kind
    ASSERT_EQ(D::StorageAdapterDriverWhiteList.size(), 8u);
    EXPECT_EQ(D::StorageAdapterDriverWhiteList.begin()->first, "korpqi");
    EXPECT_EQ(D::StorageAdapterDriverWhiteList["mpt2sas"], D::STORAGE_ADAPTER_CSMI_HBA);
    EXPECT_EQ(D::StorageAdapterDriverWhiteList["nvme"], D::STORAGE_ADAPTER_NVME);

    D::StorageAdapterDriverWhiteList.clear();
    D::StorageAdapterDriverWhiteList["own"] = D::STORAGE_ADAPTER_ANY;
    D::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, base);
    EXPECT_EQ(D::StorageAdapterDriverWhiteList.size(), 1u);
    D::StorageAdapterDriverWhiteList.clear();

    // Lists keep what they held; a second run lists every adapter again.
    Accepting predicate;
    Common::list<std::string> twice;
    twice.push_back("kept");
    D::DiscoverStorageAdapters(twice, hbas, nvme, fourth, predicate);
    D::DiscoverStorageAdapters(twice, hbas, nvme, fourth, predicate);
    EXPECT_EQ(twice.size(), 9u);
    EXPECT_EQ(twice.front(), "kept");
    EXPECT_TRUE(fourth.empty());
}

} // namespace
