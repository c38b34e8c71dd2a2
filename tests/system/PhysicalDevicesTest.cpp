/*
 * Checks how the devices behind a controller are turned into handles, each a joined table of 28
 * fields, grouped in a map by device type code. A scenario describes the controller and its
 * physical LUN report; the tests run discovery on the controller's handle, split the resulting
 * handles again and compare fields. The command history of the simulated controllers shows how
 * many reports were requested. Masked devices, and parents that are not array controllers, take
 * separate paths without a report.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "system/DiscoverPhysicalDevices.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"
#include "tests/system/DiscoveryScenario.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// One controller of the native driver with drives of each kind, an
// enclosure, and further entries of its physical LUN report.
std::string NativeController(const std::string& extra) {
    // The text in extra is placed right after the drives array, so it must be empty or start with
    // a comma.
    return R"({"controllers": [{"serial": "NQ00", "productId": "VEK RAID 8i", "driver": "nqrdv",
        "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": "0x0600",
                "address": "0000:03:00.0"},
        "enclosures": [{"port": "1I", "box": 1, "bays": 8}],
        "drives": [
            {"port": "1I", "box": 1, "bay": 1, "kind": "HDD", "interface": "SAS", "blocks": 1000},
            {"port": "1I", "box": 1, "bay": 2, "kind": "HDD", "interface": "SATA", "blocks": 1000},
            {"port": "1I", "box": 1, "bay": 3, "kind": "SSD", "interface": "SAS", "blocks": 1000},
            {"port": "1I", "box": 1, "bay": 4, "kind": "HDD", "blocks": 1000, "tape": true, "lunType": 2}]
        )" + extra + "}]}";
}

int ReportsSent(Sim::Host& sim, std::uint8_t opcode) {
    int n = 0;
    // Counts over the whole history, so a test that wants only its own commands must clear the
    // history first.
    for (const Sim::Command& c : sim.Controllers().History())
        if (!c.cdb.empty() && c.cdb[0] == opcode) ++n;
    return n;
}

TEST(PhysicalDevices, TheNativeControllerListsItsDevicesByCategory) {
    Sim::Host sim(ScenarioOf(NativeController(R"(, "extraPhysicalLuns": [
        {"lun": "0000000000001D01", "type": 5},
        {"lun": "0A1B2C3D4E5F6A7B", "type": 7},
        {"lun": "07000080000005C1", "type": 7},
        {"lun": "0000000100000501", "type": 1},
        {"lun": "000000C0000005C0", "type": 0},
        {"lun": "0000000000000500", "type": 3}])")));
    sim.Install();
    std::string controller = ControllerHandle();
    std::vector<std::string> c = Fields(controller);

    D::PhysicalDeviceMap devices;
    // A leftover entry under a code that no device here has; discovery must empty the map before
    // filling it.
    devices[42].push_back("old");
    std::int32_t count = D::DiscoverUnmaskedPhysicalDevices(controller, devices);
    // Four drives, one enclosure and six extra entries make eleven. The type 1 entry is left out
    // because the low bits of its byte 3 are set (01h), which leaves ten.
    EXPECT_EQ(count, 10);
    std::size_t total = 0;
    for (D::PhysicalDeviceMap::iterator i = devices.begin(); i != devices.end(); ++i) total += i->second.size();
    EXPECT_EQ(total, 10u);
    EXPECT_TRUE(devices.find(42) == devices.end());
    // Every handle is the 28 fields joined, only the device's own set.
    for (D::PhysicalDeviceMap::iterator i = devices.begin(); i != devices.end(); ++i)
        for (const std::string& handle : i->second) {
            std::string f[28];
            Core::SysMod::toPropertyTable(handle, f);
            EXPECT_EQ(Core::SysMod::toDeviceInfo(f), handle);
            // The fields not in this list are the ones discovery sets: 3, 4, 19, 20, 21, 23 and
            // 24.
            for (int n : {0, 1, 2, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 22, 25, 26, 27})
                EXPECT_EQ(f[n], "") << n;
            // The protocol in field 20 is taken over from the controller, and the controller's
            // address in field 21 becomes the device's parent address in field 24.
            EXPECT_EQ(f[20], c[20]);
            EXPECT_EQ(f[24], c[21]);
        }

    ASSERT_EQ(devices[0].size(), 4u);   // SAS, SATA, SSD drives and the code-0 entry after them
    std::vector<std::string> d = Fields(devices[0].front());
    EXPECT_EQ(d[3], c[3]);
    EXPECT_EQ(d[4], c[4]);
    EXPECT_EQ(d[19], "0");
    EXPECT_EQ(d[20], "7");
    EXPECT_EQ(d[21], "CISS:0000000000000001");
    EXPECT_EQ(d[23], "PHYSICAL_DRIVE");
    EXPECT_EQ(d[24], "CISS:0000000000000000");
    EXPECT_EQ(Fields(*++devices[0].begin())[19], "1");
    // Byte 3 of 0C0h (bits 6, 7 only) is not skipped; byte 7 0 wraps below zero.
    std::vector<std::string> unknown = Fields(devices[0].back());
    EXPECT_EQ(unknown[23], "UNKNOWN");
    // Byte 6 is 05h and byte 7, C0h, counts as 0 here: (0 - 1) * 256 + 5 = -251, which is 65285 in
    // 16 bits.
    EXPECT_EQ(unknown[19], "65285");

    // The tape drive stands alone under code 1, so the skipped type 1 entry did not get in.
    ASSERT_EQ(devices[1].size(), 1u);
    EXPECT_EQ(Fields(devices[1].front())[23], "TAPE_DRIVE");
    EXPECT_EQ(Fields(devices[1].front())[19], "3");
    ASSERT_EQ(devices[6].size(), 1u);
    EXPECT_EQ(Fields(devices[6].front())[23], "SEP");
    // The enclosure's entry follows the four drives, which hold indices 0 to 3.
    EXPECT_EQ(Fields(devices[6].front())[19], "4");
    ASSERT_EQ(devices[5].size(), 1u);
    // Byte 6 is 1Dh and byte 7 is 1: (1 - 1) * 256 + 29 = 29.
    EXPECT_EQ(Fields(devices[5].front())[19], "29");
    EXPECT_EQ(Fields(devices[5].front())[23], "EXPANDER");
    // External controllers: index from byte 0, byte 3 not tested.
    ASSERT_EQ(devices[7].size(), 2u);
    // Byte 0 is 0Ah, hence 10. The second external controller has 80h in byte 3 and is listed all
    // the same.
    EXPECT_EQ(Fields(devices[7].front())[19], "10");
    EXPECT_EQ(Fields(devices[7].front())[21], "CISS:0A1B2C3D4E5F6A7B");
    EXPECT_EQ(Fields(devices[7].back())[19], "7");
    EXPECT_EQ(Fields(devices[7].back())[23], "EXTERNAL_ARRAY_CONTROLLER");
    ASSERT_EQ(devices[3].size(), 1u);
    EXPECT_EQ(Fields(devices[3].front())[23], "UNKNOWN");
    // One request learns the length of the report and a second one fetches it.
    EXPECT_EQ(ReportsSent(sim, 0xC3), 2);
}

TEST(PhysicalDevices, ReportedLengthsAreBoundedByWhatWasAllocated) {
    // Entries take 24 bytes after an 8-byte header: 23 bytes hold none, 49 hold two with one byte
    // over. For the last case, adding the header to 0xFFFFFFF9 in 32 bits would wrap to 1.
    struct Case {
        unsigned listLength;
        int handles;
        int reports;
    } cases[] = {
        {23, 0, 1},           // no entry: no second request
        {49, 2, 2},           // the last byte is ignored
        {0xFFFFFFF9u, 0, 1},  // no room for the header: not a list
    };
    for (const Case& k : cases) {
        Sim::Host sim(ScenarioOf(NativeController(", \"reportedListLength\": " + std::to_string(k.listLength))));
        sim.Install();
        std::string controller = ControllerHandle();
        // Building the controller handle may itself send commands; clearing here leaves only the
        // requests of the call under test.
        sim.Controllers().ClearHistory();
        D::PhysicalDeviceMap devices;
        EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(controller, devices), k.handles) << k.listLength;
        EXPECT_EQ(ReportsSent(sim, 0xC3), k.reports) << k.listLength;
    }
}

TEST(PhysicalDevices, MaskedDevicesAreNamedByIndexBehindAnArrayController) {
    std::string c[28];
    c[3] = "B";
    c[4] = "N";
    c[20] = "0";
    c[21] = "CISS:0000000000000000";
    c[23] = "ARRAY_CONTROLLER";
    Common::list<std::string> devices;
    ASSERT_TRUE(D::DiscoverMaskedPhysicalDevice(Core::SysMod::toDeviceInfo(c), 12, D::PHYSICAL_DEVICE_DRIVE, devices));
    ASSERT_EQ(devices.size(), 1u);
    std::vector<std::string> d = Fields(devices.front());
    for (int i = 0; i < 28; ++i) {
        // Only fields 3 and 4 come from the controller. The index goes into field 19, the protocol
        // becomes 9 and the address is a bare "CISS:" without digits, since a masked device has no
        // LUN to name.
        const char* expected = i == 3 ? "B" : i == 4 ? "N" : i == 19 ? "12" : i == 20 ? "9" : i == 21 ? "CISS:" : "";
        EXPECT_EQ(d[i], expected) << i;
    }
    c[23] = "CSMI_HBA";
    EXPECT_FALSE(D::DiscoverMaskedPhysicalDevice(Core::SysMod::toDeviceInfo(c), 12, D::PHYSICAL_DEVICE_DRIVE, devices));
    // The refused call added nothing; the one entry is from the call before.
    EXPECT_EQ(devices.size(), 1u);
}

TEST(PhysicalDevices, AnythingButAnArrayControllerTakesTheCsmiPath) {
    Sim::Host sim(ScenarioOf(NativeController("")));
    sim.Install();
    std::vector<std::string> c = Fields(ControllerHandle());
    // The type must match exactly: an empty text, a longer name, lower case or a trailing blank
    // all fail to count as an array controller.
    for (const char* type : {"", "EXTERNAL_ARRAY_CONTROLLER", "array_controller", "ARRAY_CONTROLLER "}) {
        c[23] = type;
        std::string f[28];
        for (int i = 0; i < 28; ++i) f[i] = c[static_cast<std::size_t>(i)];
        sim.Controllers().ClearHistory();
        D::PhysicalDeviceMap devices;
        devices[0].push_back("old");
        EXPECT_EQ(D::DiscoverUnmaskedPhysicalDevices(Core::SysMod::toDeviceInfo(f), devices), 0) << type;
        // The map is emptied on this path too, so old entries do not survive a search that finds
        // nothing.
        EXPECT_TRUE(devices.empty());
        EXPECT_EQ(ReportsSent(sim, 0xC3), 0) << type;
    }
}

} // namespace
