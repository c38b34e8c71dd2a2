/*
 * Runs logical drive discovery against simulated RAID controllers and checks the handles it
 * produces. Controller builds the JSON scenario, with room for external units or a forced list
 * length, and the discovery turns the controller's handle into a map of local drives by number and
 * a list of external ones. Fields splits a handle so that single properties can be compared by
 * position. The masked drive test needs no host, because it derives the drive's handle from a
 * hand-made parent handle.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sim/host/Host.h"
#include "system/DiscoverLogicalDevices.h"
#include "system/EsxiDiscovery.h"
#include "system/SysModUtils.h"
#include "tests/system/DiscoveryScenario.h"

namespace D = Interface::SysMod::Discovery;

namespace {

// The text in extra lands right after the arrays list, so it must be empty or begin with a comma.
// Array A names drive 2 before drive 1, so the scenario's order differs from the numeric one.
std::string Controller(const std::string& subdevice, const std::string& extra) {
    return R"({"controllers": [{"serial": "NQ00", "productId": "VEK RAID 8i", "driver": "nqrdv",
        "pci": {"vendor": "0x1387", "device": "0x028f", "subvendor": "0x1387", "subdevice": ")" + subdevice + R"("},
        "drives": [
            {"port": "1I", "box": 1, "bay": 1, "blocks": 100000},
            {"port": "1I", "box": 1, "bay": 2, "blocks": 100000},
            {"port": "1I", "box": 1, "bay": 3, "blocks": 100000}],
        "arrays": [
            {"id": "A", "drives": ["1I:1:1", "1I:1:2"], "logicalDrives": [
                {"number": 2, "raid": "1", "blocks": 1000, "uniqueId": "6FE57AB1001C0E2D4F5A6B7C8D9E0F10"},
                {"number": 1, "raid": "1", "blocks": 1000}]},
            {"id": "B", "drives": ["1I:1:3"], "logicalDrives": [{"number": 3, "raid": "0", "blocks": 1000}]}]
        )" + extra + "}]}";
}

// The first and last units have 01 in the fifth address byte and come back as external, numbered 7
// and 5 after their first byte. The middle one has zero there and comes back as local drive 1,
// where it collides with a drive of the arrays.
const char* const kExternal = R"(, "externalLogicalUnits": [
    {"lun": "0700000001000000", "uniqueId": "00112233445566778899AABBCCDDEEFF"},
    {"lun": "0100000000000000", "uniqueId": "FFEEDDCCBBAA99887766554433221100"},
    {"lun": "0500000001000000", "uniqueId": "0F0E0D0C0B0A09080706050403020100"}])";

TEST(LogicalDevices, ReportedUnitsAreLocalByNumberAndExternalInReportOrder) {
    Sim::Host sim(ScenarioOf(Controller("0x0600", kExternal)));
    sim.Install();
    std::string controller = ControllerHandle();
    std::vector<std::string> c = Fields(controller);

    Common::list<std::string> external;
    D::LogicalDeviceMap local;
    // Stale entries go into both containers to show that the discovery empties them first: key 9
    // and the old list item must be gone afterwards.
    external.push_back("old");
    local[9] = "old";
    // The return value counts report entries, not stored handles: three array drives and three
    // units give 6, while 3 local and 2 external handles remain because one local entry was
    // overwritten.
    EXPECT_EQ(D::DiscoverUnmaskedLogicalDevices(controller, external, local), 6);

    // Drive 1 is reported twice: the later (an entry of the report) wins.
    ASSERT_EQ(local.size(), 3u);
    std::vector<std::uint16_t> keys;
    for (D::LogicalDeviceMap::iterator i = local.begin(); i != local.end(); ++i) keys.push_back(i->first);
    EXPECT_EQ(keys, (std::vector<std::uint16_t>{0, 1, 2}));
    std::vector<std::string> first = Fields(local[1]);
    EXPECT_EQ(first[3], c[3]);
    EXPECT_EQ(first[4], c[4]);
    EXPECT_EQ(first[20], "7");
    // The parent's own address, field 21 of the controller, is carried in field 24 of the drive.
    EXPECT_EQ(first[24], c[21]);
    EXPECT_EQ(first[19], "1");
    EXPECT_EQ(first[21], "CISS:0100000000000000");
    EXPECT_EQ(first[18], "FFEEDDCCBBAA99887766554433221100");
    EXPECT_EQ(first[23], "LOCAL_LOGICAL_DEVICE");
    EXPECT_EQ(Fields(local[0])[21], "CISS:0000004000000000");

    ASSERT_EQ(external.size(), 2u);
    std::vector<std::string> x = Fields(external.front());
    EXPECT_EQ(x[23], "EXTERNAL_LOGICAL_DEVICE");
    EXPECT_EQ(x[19], "7");
    EXPECT_EQ(x[18], "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(Fields(external.back())[19], "5");

    int reports = 0;
    // The history also holds what was sent to find the controller, so two is the total of 0xC2
    // commands for the whole run, whatever the number of units.
    for (const Sim::Command& k : sim.Controllers().History())
        if (!k.cdb.empty() && k.cdb[0] == 0xC2) ++reports;
    EXPECT_EQ(reports, 2);
}

TEST(LogicalDevices, OneControllerModelReversesExternalUniqueIdsInGroupsOfFour) {
    std::string model = D::ReversedUniqueIdControllerModel;
    // The model is eight hex digits, subvendor then subdevice; dropping the first four leaves the
    // subdevice that the scenario needs. The assertion below confirms that the host reports this
    // model.
    Sim::Host sim(ScenarioOf(Controller("0x" + model.substr(4), kExternal)));
    sim.Install();
    std::string controller = ControllerHandle();
    ASSERT_EQ(Fields(controller)[1], model);
    Common::list<std::string> external;
    D::LogicalDeviceMap local;
    D::DiscoverUnmaskedLogicalDevices(controller, external, local);
    ASSERT_EQ(external.size(), 2u);
    // Bytes are reversed within each group of four while the groups keep their places: 00112233
    // becomes 33221100. The unit filed as local drive 1 keeps its id as reported.
    EXPECT_EQ(Fields(external.front())[18], "3322110077665544BBAA9988FFEEDDCC");
    EXPECT_EQ(Fields(local[1])[18], "FFEEDDCCBBAA99887766554433221100");
}

TEST(LogicalDevices, ListLengthsCountWholeEntries) {
    // An entry takes 24 bytes and a partial one is ignored: 47 / 24 gives 1 and 48 / 24 gives 2.
    // The controller has three drives, so the forced length is what limits the result.
    for (unsigned length : {47u, 48u, 0u}) {
        Sim::Host sim(ScenarioOf(Controller("0x0600", ", \"reportedListLength\": " + std::to_string(length))));
        sim.Install();
        Common::list<std::string> external;
        D::LogicalDeviceMap local;
        int expected = length == 47 ? 1 : length == 48 ? 2 : 0;
        EXPECT_EQ(D::DiscoverUnmaskedLogicalDevices(ControllerHandle(), external, local), expected) << length;
        EXPECT_EQ(local.size(), static_cast<std::size_t>(expected));
    }
}

// With the header's 8 bytes added, these lengths wrap to a buffer of 0 to 7
// bytes that millions of counted entries would be read from.
TEST(LogicalDevices, AListLengthWhoseHeaderWrapsIsRefusedSoNoEntryIsReadOutsideTheBuffer) {
    // The two ends of the wrapping range: in 32 bits 0xFFFFFFF8 + 8 is 0 and 0xFFFFFFFF + 8 is 7.
    for (unsigned length : {0xFFFFFFF8u, 0xFFFFFFFFu}) {
        Sim::Host sim(ScenarioOf(Controller("0x0600", ", \"reportedListLength\": " + std::to_string(length))));
        sim.Install();
        Common::list<std::string> external;
        D::LogicalDeviceMap local;
        EXPECT_EQ(D::DiscoverUnmaskedLogicalDevices(ControllerHandle(), external, local), 0) << length;
        EXPECT_TRUE(local.empty());
        EXPECT_TRUE(external.empty());
    }
}

TEST(LogicalDevices, MaskedDrivesAreAddressedByNumber) {
    std::string c[28];
    c[3] = "qrdv0";
    c[4] = "/dev/qrdv0";
    c[20] = "0";
    c[21] = "CISS:0000000000000000";
    std::string controller = Core::SysMod::toDeviceInfo(c);
    D::LogicalDeviceMap local;
    EXPECT_EQ(D::DiscoverMaskedLogicalDevice(controller, 4, local), 1);
    std::string kept = local[4];
    // A handle with a stray character at its end is refused with 0, and the entry already stored
    // under 4 stays as it was.
    EXPECT_EQ(D::DiscoverMaskedLogicalDevice(controller + "x", 4, local), 0);
    EXPECT_EQ(local[4], kept);
    std::vector<std::string> d = Fields(kept);
    // The address is built from the drive number alone, while name, node and protocol come from
    // the parent, whose address moves to field 24.
    EXPECT_EQ(d[21], "BMIC:4");
    EXPECT_EQ(d[23], "LOCAL_LOGICAL_DRIVE");
    EXPECT_EQ(d[19], "4");
    EXPECT_EQ(d[3], "qrdv0");
    EXPECT_EQ(d[4], "/dev/qrdv0");
    EXPECT_EQ(d[20], "0");
    EXPECT_EQ(d[24], "CISS:0000000000000000");
}

} // namespace
