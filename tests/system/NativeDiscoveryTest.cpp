/*
 * Checks the discovery that asks native drivers for their adapters through a management interface.
 * The scenario puts two adapters under one driver and one under another; Discover runs the whole
 * search, while other tests query a single driver by its signature. The enumeration uses the
 * global mgmtHandle, which has to be 0 before a run and is 0 again afterwards. Log captures are
 * set up before the search so that its per-driver counts can be read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "sim/host/Host.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"
#include "tests/system/DiscoveryScenario.h"
#include "tests/system/LogCapture.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// Slots 2 and 5 leave gaps in the first driver's table, so a search that stopped at the first
// absent slot would miss them. The first PCI address has a non-zero domain and function to show
// that both reach the handle.
const char* const kNative = R"({"controllers": [
    {"serial": "NQ02", "productId": "VEK RAID 8i", "driver": "nqrdv", "nativeSlot": 2, "driverVersion": "7.1.4",
     "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0600",
             "address": "0001:0b:1c.2"}},
    {"serial": "NQ05", "productId": "VEK RAID 16e", "driver": "nqrdv", "nativeSlot": 5,
     "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0611",
             "address": "0000:5c:00.0"}},
    {"serial": "PQ00", "productId": "VEK RAID 24i", "driver": "korpqi", "nativeSlot": 0,
     "pci": {"vendor": "0x1387", "device": "0x0290", "subvendor": "0x1387", "subdevice": "0x0700",
             "address": "0000:81:00.0"}}]})";

Common::list<std::string> Discover(Common::list<std::string>& hbas, Common::list<std::string>& nvme) {
    Common::list<std::string> controllers, fourth;
    D::StorageAdapterDiscoveryPredicate base;
    D::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, base);
    EXPECT_TRUE(fourth.empty());
    return controllers;
}

TEST(NativeDiscovery, EveryPresentSlotBecomesAControllerHandle) {
    Sim::Host sim(ScenarioOf(kNative));
    sim.Install();
    SysTest::LogCapture log(0x2000);
    Common::list<std::string> hbas, nvme;
    Common::list<std::string> controllers = Discover(hbas, nvme);
    ASSERT_EQ(controllers.size(), 3u);
    EXPECT_TRUE(log.Has("Adapters Expected = 2, Added = 2"));
    EXPECT_TRUE(log.Has("Adapters Expected = 1, Added = 1"));
    EXPECT_TRUE(hbas.empty());
    EXPECT_TRUE(nvme.empty());

    std::string f[28];
    Common::list<std::string>::iterator it = controllers.begin();
    Core::SysMod::toPropertyTable(*it, f);
    // Entries not set here stay empty, so the loop also proves that the discovery leaves those
    // fields blank.
    std::string expected[28];
    expected[0] = "1387028F";
    expected[1] = "13870600";
    // Driver name and slot number joined: "nqrdv" and 2.
    expected[3] = "nqrdv2";
    expected[4] = "2";
    expected[5] = "UNKNOWN";
    expected[9] = "OK";
    expected[11] = "nqrdv";
    expected[12] = "nqrdv";
    expected[13] = "7.1.4";
    expected[14] = "NO";
    // The address 0001:0b:1c.2 without its separators, the function widened to two digits: 0001,
    // 0b, 1c, 02.
    expected[15] = "00010b1c02";
    expected[16] = "nqrdv2";
    expected[17] = "Adapter: Pelmatic Technology";
    expected[19] = "2";
    expected[20] = "7";
    expected[21] = "CISS:0000000000000000";
    expected[22] = "PCI";
    expected[23] = "ARRAY_CONTROLLER";
    for (int i = 0; i < 28; ++i) EXPECT_EQ(f[i], expected[i]) << "field " << i;

    Core::SysMod::toPropertyTable(*++it, f);
    EXPECT_EQ(f[3], "nqrdv5");
    EXPECT_EQ(f[19], "5");
    EXPECT_EQ(f[1], "13870611");
    // The pqi driver's slot 0 holds the marker 0: present.
    Core::SysMod::toPropertyTable(*++it, f);
    // The name prefix differs from the driver name in field 12, so one cannot be derived from the
    // other.
    EXPECT_EQ(f[3], "npqi0");
    EXPECT_EQ(f[4], "0");
    EXPECT_EQ(f[20], "8");
    EXPECT_EQ(f[12], "korpqi");
    EXPECT_EQ(f[6], "");   // no serial number query through the management interface
}

TEST(NativeDiscovery, AbsentDriversEmptyTablesAndAnOpenConnectionGiveNothing) {
    {
        // The inner scope ends this empty host before the next one is installed.
        Sim::Host sim;
        sim.Install();
        SysTest::LogCapture log(0x2000);
        Common::list<std::string> hbas, nvme;
        EXPECT_TRUE(Discover(hbas, nvme).empty());
        EXPECT_TRUE(log.Has("Adapters Expected = 0, Added = 0"));
        EXPECT_TRUE(hbas.empty());
        EXPECT_TRUE(nvme.empty());
    }
    Sim::Host sim(ScenarioOf(kNative));
    sim.Install();
    sim.RegisterMgmtCallback("nqrdv.api", 16, [](Sim::Host&, std::uint64_t, std::uint32_t, void* const* a) {
        std::uint8_t* block = static_cast<std::uint8_t*>(a[0]);
        // Marks ten slots as absent by filling the first four bytes of each 168-byte record. The
        // records start at byte 96 and end at 96 + 10 * 168 = 1776, the size the signature gives
        // for this parameter.
        for (int k = 0; k < 10; ++k) std::memset(block + 96 + 168 * k, 0xFF, 4);
        return 0;
    });
    D::Native_DriverInfo info;
    EXPECT_EQ(D::EnumerateStorageAdaptersViaNativeDriver(qrdvMgmtApiSig, &info), 0);
    // Only the first driver's callback was replaced, so the other still reports its adapter.
    EXPECT_EQ(D::EnumerateStorageAdaptersViaNativeDriver(pqiMgmtApiSig, &info), 1);
    EXPECT_EQ(D::mgmtHandle, 0u);

    // A non-zero handle stands for a connection already open: the enumeration must return 0 and
    // leave the handle alone. It is set back to 0 at the end because later tests share the global.
    D::mgmtHandle = 77;
    EXPECT_EQ(D::EnumerateStorageAdaptersViaNativeDriver(pqiMgmtApiSig, &info), 0);
    EXPECT_EQ(D::mgmtHandle, 77u);
    D::mgmtHandle = 0;
}

TEST(NativeDiscovery, SignaturesNameTheDriversAndTheirFiveCallbacks) {
    EXPECT_STREQ(qrdvMgmtApiSig.name, "nqrdv.api");
    EXPECT_STREQ(pqiMgmtApiSig.name, "korpqi.api");
    EXPECT_EQ(qrdvMgmtApiSig.version, 0x01000000u);
    ASSERT_EQ(pqiMgmtApiSig.numCallbacks, 5u);
    // The order is that of the table, not of the numbers: 20 comes before 19, and its count of 4
    // parameters sits at the same index.
    const std::uint64_t ids[] = {16, 17, 18, 20, 19};
    const std::uint32_t counts[] = {2, 3, 3, 4, 2};
    // Ids are compared on one driver's table and parameter counts on the other's.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(qrdvMgmtApiSig.callbacks[i].callbackId, ids[i]);
        EXPECT_EQ(pqiMgmtApiSig.callbacks[i].numParams, counts[i]);
        EXPECT_EQ(qrdvMgmtApiSig.callbacks[i].location, 1u);
    }
    EXPECT_EQ(qrdvMgmtApiSig.callbacks[0].paramSizes[0], 1776u);
    EXPECT_EQ(qrdvMgmtApiSig.callbacks[2].paramSizes[1], 86u);
}

} // namespace
