// Each discovery road end to end against the simulated host: the adapter
// found, then the devices behind it through the road's own transport.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "sim/emulator/ScsiTarget.h"
#include "sim/host/Host.h"
#include "system/DiscoverLogicalDevices.h"
#include "system/DiscoverPhysicalDevices.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"
#include "tests/common/LowMemoryChild.h"
#include "tests/system/DiscoveryScenario.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// Accepts whatever adapter it is asked about as a driver controller, so the result depends on what
// discovery finds and not on a filter.
struct DriverFilesOnly : D::StorageAdapterDiscoveryPredicate {
    bool CanDiscoverStorageAdapter(const std::string (&)[28], D::EnStorageAdapterType& kind) override {
        kind = D::STORAGE_ADAPTER_DRIVER_CONTROLLER;
        return true;
    }
};

struct Found {
    Common::list<std::string> controllers, hbas, nvme, fourth;
};

// Needs an installed Sim::Host, because discovery looks at the host and not at an argument. The
// predicate has to live just as long as the call.
Found DiscoverAll() {
    Found f;
    DriverFilesOnly predicate;
    D::DiscoverStorageAdapters(f.controllers, f.hbas, f.nvme, f.fourth, predicate);
    return f;
}

// Puts split fields back into handle text, so a test can change one field and use the handle
// again. The vector must hold at least 28 entries, as the index is not checked.
std::string Join(std::vector<std::string> f) {
    std::string t[28];
    for (int i = 0; i < 28; ++i) t[i] = f[static_cast<std::size_t>(i)];
    return Core::SysMod::toDeviceInfo(t);
}

// The counts expected below come from here: three drives and one enclosure make four physical
// devices, and array A holds two logical drives.
const char* const kCissController = R"({"controllers": [{"serial": "QR00", "productId": "VEK RAID 8i",
    "firmware": "2.10", "driver": "qrdv", "transport": "bsg",
    "unknownBoard": true, "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0600",
            "address": "0000:03:00.0"},
    "enclosures": [{"port": "1I", "box": 1, "bays": 8}],
    "drives": [
        {"port": "1I", "box": 1, "bay": 1, "kind": "HDD", "interface": "SAS", "blocks": 100000},
        {"port": "1I", "box": 1, "bay": 2, "kind": "HDD", "interface": "SAS", "blocks": 100000},
        {"port": "1I", "box": 1, "bay": 3, "kind": "SSD", "interface": "SATA", "blocks": 100000}],
    "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
        {"number": 1, "raid": "1", "blocks": 1000}, {"number": 2, "raid": "1", "blocks": 1000}]}]}]})";

// Runs both device discoveries on one controller handle and checks the devices and the commands
// sent. It is shared by two transports, so it may not depend on how the commands travel.
void ExpectDevicesOfTheCissController(const std::string& controller, Sim::Host& sim) {
    // Adapter discovery may already have sent commands; clearing them leaves just the reports of
    // this function for the opcode check at the end.
    sim.Controllers().ClearHistory();
    D::PhysicalDeviceMap physical;
    EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(controller, physical), 4);
    // The map's key is the device type that getDeviceType returns: 0 for a physical drive and 6
    // for a SEP, which here stands for the enclosure.
    EXPECT_EQ(physical[0].size(), 3u);
    EXPECT_EQ(physical[6].size(), 1u);
    std::vector<std::string> drive = Fields(physical[0].back());
    // back() is the third drive, and its index counts from 0, hence 2. The zero address in field
    // 24 names the controller as the parent.
    EXPECT_EQ(drive[19], "2");
    EXPECT_EQ(drive[20], "0");
    EXPECT_EQ(drive[21], "CISS:0000000000000201");
    EXPECT_EQ(drive[24], "CISS:0000000000000000");

    Common::list<std::string> external;
    D::LogicalDeviceMap local;
    EXPECT_EQ(D::DiscoverUnmaskedLogicalDevices(controller, external, local), 2);
    EXPECT_TRUE(external.empty());
    // Asserted because the accesses below rely on it: begin() of an empty map must not be
    // dereferenced, and local[1] would quietly add an empty entry.
    ASSERT_EQ(local.size(), 2u);
    EXPECT_EQ(Fields(local.begin()->second)[23], "LOCAL_LOGICAL_DEVICE");
    EXPECT_EQ(Fields(local[1])[21], "CISS:0100004000000000");

    std::vector<std::uint8_t> opcodes;
    for (const Sim::Command& c : sim.Controllers().History()) {
        opcodes.push_back(c.cdb[0]);
        EXPECT_EQ(c.lun, Sim::Lun{});   // every report goes to the controller itself
    }
    // Each list takes two requests, 0xC3 for the physical devices and then 0xC2 for the logical
    // ones, so one request too many or too few fails here.
    EXPECT_EQ(opcodes, (std::vector<std::uint8_t>{0xC3, 0xC3, 0xC2, 0xC2}));
}

TEST(DiscoveryRoads, DriverFileControllerThroughTheCissPassthrough) {
    Sim::Host sim(ScenarioOf(kCissController));
    sim.Install();
    Found found = DiscoverAll();
    ASSERT_EQ(found.controllers.size(), 1u);
    std::vector<std::string> c = Fields(found.controllers.front());
    EXPECT_EQ(c[4], "/dev/qrdv0");
    // The PCI address 0000:03:00.0 without its punctuation, with the function widened to two
    // digits.
    EXPECT_EQ(c[15], "0000030000");
    ExpectDevicesOfTheCissController(found.controllers.front(), sim);

    // The same controller reached through its block SCSI generic node.
    c[4] = "/dev/bsg/0:0:0:0";
    ExpectDevicesOfTheCissController(Join(c), sim);
}

// Lists of 128 MiB, more handles than the child can hold: physical devices
// the simulated controller leaves zero, and external logical units written
// straight into the caller's buffer.
TEST(DiscoveryRoads, ListsWhoseHandlesTheHostCannotHoldAreNoListsInsteadOfACrash) {
    SKIP_WITHOUT_ADDRESS_SPACE_CAP();
    // 128 MiB is 0x08000000 bytes, or about 5.6 million entries of 24 bytes, each of which would
    // need a handle string of its own.
    const std::uint32_t listLength = 128u << 20;
    std::string scenario = kCissController;
    const std::string transport = R"("transport": "bsg",)";
    // Adds the reported length right after the transport entry. That entry must stay in
    // kCissController exactly as written, or find gives npos and replace throws.
    scenario.replace(scenario.find(transport), transport.size(),
                     transport + R"( "reportedListLength": )" + std::to_string(listLength) + ",");
    Sim::Host sim(ScenarioOf(scenario));
    sim.Install();
    Found found = DiscoverAll();
    ASSERT_EQ(found.controllers.size(), 1u);
    const std::string controller = found.controllers.front();
    // Replaces the answer to the logical report after the adapter has been found, so that each
    // entry is an external unit.
    sim.Controllers().RegisterScsi(0xC2, [listLength](Sim::Request& r, Sim::Answer& a) {
        const Sim::Command& c = r.command;
        // The answer may fill neither more than the buffer holds nor more than the CDB allows in
        // its four bytes from 6 on.
        const std::uint32_t n = std::min<std::uint32_t>(c.dataLength, static_cast<std::uint32_t>(Sim::CdbField(c, 6, 4)));
        std::memset(c.data, 0, n);
        // The length goes into the first four bytes in big-endian order, here 08 00 00 00. The
        // test against n keeps a very short buffer from being overrun.
        for (std::uint32_t i = 0; i < 4 && i < n; ++i)
            c.data[i] = static_cast<std::uint8_t>(listLength >> (24 - 8 * i));
        // Entries of 24 bytes follow an 8-byte header. Testing at + 24 writes whole entries and
        // leaves a cut-off one at the end alone.
        for (std::uint32_t at = 8; at + 24 <= n; at += 24)
            c.data[at + 4] = 1;   // an external unit
        Sim::Good(a, n);
    });
    sim.Controllers().ClearHistory();
    LowMemoryChild::ExpectHolds([&] {
        D::PhysicalDeviceMap devices;
        // An old entry shows that a failed discovery empties the caller's map instead of leaving
        // stale devices in it.
        devices[42].push_back("old");
        // Two requests in the history mean that the list itself was fetched, and that the failure
        // came afterwards, while its handles were being built. The next child expects two again
        // without another ClearHistory, so requests made in a child do not show up in the parent's
        // history.
        return D::DiscoverUnmaskedPhysicalDevices(controller, devices) == 0 && devices.empty() &&
               sim.Controllers().History().size() == 2;
    });
    LowMemoryChild::ExpectHolds([&] {
        Common::list<std::string> external;
        D::LogicalDeviceMap local;
        local[7] = "old";
        return D::DiscoverUnmaskedLogicalDevices(controller, external, local) == 0 && external.empty() &&
               local.empty() && sim.Controllers().History().size() == 2;
    });
}

TEST(DiscoveryRoads, NvmeAdaptersAreListedInOrderAndIdentified) {
    // Three adapters, of which the second cannot be opened and the third fails its identify
    // command. The second is left out of the list, the third is kept with blank identify values.
    Sim::Host sim(ScenarioOf(R"({"controllers": [
        {"serial": "NVSERIAL0001", "productId": "VEK NVMe", "driver": "nvme",
         "pci": {"vendor": "0x1387", "device": "0x0100", "subvendor": "0xfe58", "subdevice": "0x0001"}},
        {"serial": "NV02", "driver": "nvme", "openable": false},
        {"serial": "NV03", "driver": "nvme", "identifyFails": true}]})"));
    sim.Install();
    Found found = DiscoverAll();
    EXPECT_TRUE(found.controllers.empty());
    ASSERT_EQ(found.nvme.size(), 2u);
    std::vector<std::string> a = Fields(found.nvme.front());
    std::vector<std::string> b = Fields(found.nvme.back());
    EXPECT_EQ(a[0], "1387");
    EXPECT_EQ(a[1], "FE58");
    EXPECT_EQ(a[2], "0000");
    EXPECT_EQ(a[3], "vmhba64");
    EXPECT_EQ(a[4], "vmhba64");
    EXPECT_EQ(a[5], "UNKNOWN");
    // 12 characters and 8 blanks fill the 20 bytes that NVMe gives the serial number.
    EXPECT_EQ(a[6], "NVSERIAL0001        ");   // trailing blanks of the identify field kept
    EXPECT_EQ(a[18], a[6]);
    EXPECT_EQ(a[9], "OK");
    EXPECT_EQ(a[11], "nvme");
    EXPECT_EQ(a[14], "NO");
    EXPECT_EQ(a[15], "0000000000");
    EXPECT_EQ(a[16], "vmhba64");
    EXPECT_EQ(a[17], "Adapter: Corvane Corporation");
    EXPECT_EQ(a[22], "NVME");
    EXPECT_EQ(a[23], "NVME_DEVICE");
    // The third adapter: position 2, its identify failed, so no earlier values.
    EXPECT_EQ(b[3], "vmhba66");
    // Read as domain 0000, bus 00, device 02 and function 00, so the position appears in the
    // device digits.
    EXPECT_EQ(b[15], "0000000200");
    EXPECT_EQ(b[0], "00000000");
    EXPECT_EQ(b[6], "");
    EXPECT_EQ(b[18], "");

    Common::list<std::string> volumes;
    D::DiscoverStorageVolumes(found.nvme.front(), volumes);
    ASSERT_EQ(volumes.size(), 1u);
    EXPECT_EQ(Fields(volumes.front())[4], "vmhba64");
}

} // namespace

namespace {

TEST(DiscoveryRoads, TheControllersSerialNumberComesFromItsSerialNumberPage) {
    // 100 characters in all. The first 92 are 2 blanks and 90 times S, so the cut is made before
    // the blanks are trimmed; the other order would leave 92 times S.
    const std::string longSerial = "  " + std::string(98, 'S');
    for (const std::string& serial : {std::string("QR00SERIAL"), longSerial}) {
        // A new host for each serial number, so nothing found in the first round can answer in the
        // second.
        Sim::Host sim(ScenarioOf(R"({"controllers": [{"serial": ")" + serial + R"(", "driver": "qrdv", "inquiry": true, "unknownBoard": true,
            "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0600"}}]})"));
        sim.Install();
        Found found = DiscoverAll();
        ASSERT_EQ(found.controllers.size(), 1u);
        // The page says 100 bytes; 92 fit behind its header, trimmed.
        EXPECT_EQ(Fields(found.controllers.front())[6], serial == longSerial ? std::string(90, 'S') : serial);
    }
}

// The page's bytes are taken on the transport's success, whatever the SCSI
// status; a NUL inside the serial number does not end it.
TEST(DiscoveryRoads, ASerialNumberPageAnsweredWithCheckConditionStillGivesItsWholeSerial) {
    // Page 80h, length 10: "  QR", a NUL, "ABC  ".
    Sim::Host sim(ScenarioOf(R"({"controllers": [{"serial": "QR00", "driver": "qrdv", "inquiry": true,
        "unknownBoard": true, "vpd80": "0080000A20205152004142432020",
        "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0600"}}]})"));
    sim.Install();
    // The present handler is fetched before it is replaced, and the lambda keeps its own copy to
    // produce the normal page first.
    Sim::Handler inquiry = sim.Controllers().ScsiHandler(0x12);
    sim.Controllers().RegisterScsi(0x12, [inquiry](Sim::Request& r, Sim::Answer& a) {
        inquiry(r, a);
        // Other inquiries keep their normal answer; byte 2 of an INQUIRY CDB is the page code.
        if (Sim::CdbField(r.command, 2, 1) != 0x80)
            return;
        // Recovered error: the data came back with CHECK CONDITION.
        const std::uint32_t moved = a.transferred;
        Sim::CheckCondition(a, 0x01, 0x17, 0x01);
        a.transferred = moved;
    });
    Found found = DiscoverAll();
    ASSERT_EQ(found.controllers.size(), 1u);
    // The length 6 has to be given, because a string made from the bare literal would end at the
    // NUL. The ten bytes of the page lose two blanks at each end.
    EXPECT_EQ(Fields(found.controllers.front())[6], std::string("QR\0ABC", 6));
}

} // namespace

namespace {

TEST(DiscoveryRoads, SisControllerThroughTheLegacyDriversRawRequests) {
    Sim::Host sim(ScenarioOf(R"({"controllers": [{"serial": "SIS0", "productId": "VEK SIS 4", "driver": "qkvraid",
        "scsiHost": 4, "virtualAddress": [1, 0, 0],
        "pci": {"vendor": "0x1387", "device": "0x0285", "subvendor": "0x1387", "subdevice": "0x0700",
                "address": "0000:10:00.0"},
        "drives": [{"port": "1I", "box": 1, "bay": 1, "blocks": 100000},
                   {"port": "1I", "box": 1, "bay": 2, "blocks": 100000}],
        "arrays": [{"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
            {"number": 1, "raid": "1", "blocks": 1000}]}]}]})"));
    sim.Install();
    // The base predicate is used here, so the library's own choice has to accept this controller.
    D::StorageAdapterDiscoveryPredicate base;
    Common::list<std::string> controllers, hbas, nvme, fourth;
    D::DiscoverStorageAdapters(controllers, hbas, nvme, fourth, base);
    ASSERT_EQ(controllers.size(), 1u);
    std::vector<std::string> c = Fields(controllers.front());
    EXPECT_EQ(c[20], "2");
    // Comes from virtualAddress [1, 0, 0] in the scenario: this driver's controller is addressed
    // by SCSI numbers and not by a CISS address.
    EXPECT_EQ(c[21], "SCSI:1:0:0");

    sim.Controllers().ClearHistory();
    Common::list<std::string> external;
    D::LogicalDeviceMap local;
    EXPECT_EQ(D::DiscoverUnmaskedLogicalDevices(controllers.front(), external, local), 1);
    ASSERT_EQ(local.size(), 1u);
    // The logical drive's parent field repeats the controller's own address, which ties the two
    // handles together.
    EXPECT_EQ(Fields(local[0])[24], "SCSI:1:0:0");
    EXPECT_EQ(Fields(local[0])[20], "2");
    D::PhysicalDeviceMap physical;
    // Just the two drives: this scenario has no enclosure to add a third device.
    EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(controllers.front(), physical), 2);
    std::vector<std::uint8_t> opcodes;
    for (const Sim::Command& k : sim.Controllers().History()) opcodes.push_back(k.cdb[0]);
    // The logical drives are asked for first here, with 0xC4 where the CISS controller gets 0xC2.
    // The physical report is 0xC3 on both, and each is again sent twice.
    EXPECT_EQ(opcodes, (std::vector<std::uint8_t>{0xC4, 0xC4, 0xC3, 0xC3}));
}

} // namespace
