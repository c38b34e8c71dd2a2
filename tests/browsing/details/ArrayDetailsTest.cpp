// The array page on fixture trees: header, status replacement, space rows,
// acceleration, drive lists, device path and summary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/core/SALGlobals.h"
#include "storage/schema/PublishedNames.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;

const char* const DETAILS = "STR_ARRAY_DETAILS";
// Operation that the acceleration cases offer on their controllers; offering it alone does not
// bring up the acceleration row.
const char* const MANAGE_ACCELERATOR = "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR";

// Builds a small tree of controller, array and drives for a test and reads the array's page from
// it. The helpers supply a plain healthy device, and a test passes just the attributes it is
// about.
class ArrayPage : public ::testing::Test {
protected:
    // The manager in SALGlobals outlives a test, so its master device is cleared before a new tree
    // is built.
    void SetUp() override { SAL::SALGlobals.m_deviceManager.ClearMasterDevice(); }

    // The type is a parameter so that the same attributes can stand on a device that is not an
    // array controller. A call asks for a root of its own, so controllers of one test are not put
    // under a shared variable.
    DevicePtr controllerWith(const Attributes& extra, const char* type = Types::CONTROLLER) {
        Attributes attributes = {{"ATTR_NAME_SLOT", "1"}, {"ATTR_NAME_CONTROLLER_NAME", "VKC"}, {"ATTR_NAME_MARKETING_NAME", "VK 4i"}};
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return make(type, attributes, DetailPageFixture::root());
    }
    DevicePtr arrayWith(const DevicePtr& controller, const Attributes& extra) {
        // The defaults give 1048576 KB, which is 1 GiB, per physical drive. The blanks around 25
        // are deliberate input: the pages are expected to show the percentage without them.
        Attributes attributes = {{"ATTR_NAME_ARRAY_LABEL", "A"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                                 {"ATTR_NAME_TOTAL_KB_PER_PHYSICAL_DRIVE", "1048576"}, {"ATTR_NAME_PERCENT_FREE", " 25 "},
                                 {"ATTR_NAME_PERCENT_USED", "75"}};
        // Extra attributes go behind the defaults, and a repeated name takes the later value. The
        // status test relies on this to turn the default OK into a degraded status.
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return make(Types::ARRAY, attributes, controller);
    }
    // Level 3 yields the full page; tests that need just the header section can ask for level 0.
    static SAL::DetailPage page(const DevicePtr& array) { return SAL::_SALGetArrayDetails(array, 3); }
};

TEST_F(ArrayPage, LevelRuleHeaderAndSections) {
    const DevicePtr controller = controllerWith({});
    // 524288 KB divided by 1024 is the 512 MiB expected in the header, the details and the
    // summary.
    const DevicePtr array = arrayWith(controller, {{"ATTR_NAME_FREE_KB", "524288"}, {"ATTR_NAME_INTERFACE", "SATA"}});
    const DevicePtr ld = make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_DRIVE_NUMBER", "0"}, {"ATTR_NAME_VOLUME_SIZE_KB", "1048576"}}, array);
    const DevicePtr d1 = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D1"}}, controller);
    const DevicePtr d2 = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D2"}}, controller);
    // The array finds its data drives through this association, not through the tree, where they
    // are children of the controller.
    associate(array, "ASSOCIATION_DATA_DRIVE", {d1, d2});
    expectLevelRule(SAL::_SALGetArrayDetails, array, "array");
    const SAL::DetailPage full = page(array);
    // The number that ends both labels is the count of logical drives, the same 1 as in LD_COUNT;
    // an array without logical drives ends its label in 0.
    EXPECT_EQ(Rows({{"LABEL", "STR_ARRAY_NAME|A|1"},
                    {"SHORT_LABEL", "STR_ARRAY_NAME_SHORT|A|1"},
                    {"LD_COUNT", "1"},
                    {"ICON", "ICON_SATA_ARRAY"},
                    {"ICON_OVERLAY_STATUS", "ICON_OVERLAY_STATUS_OK"},
                    {"DEVICE_TYPE", "TypeLogicalArray"},
                    {"DEVICE_INTERFACE", "SATA"},
                    {"FREE_SPACE", "STR_MIB_PERCENT|512|25"}}),
              section(full, "L0"));
    // The total is two data drives of 1 GiB, so 2.0 GiB, and the used space is that total less the
    // free 0.5 GiB, so 1.5 GiB. The percentages come from the array's own attributes and are not
    // worked out from these sizes: 0.5 of 2.0 is 25 percent here because the input was chosen to
    // agree.
    EXPECT_EQ(Rows({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                    {"ATTR_NAME_FREE_KB", "STR_MIB_PERCENT|512|25"},
                    {"GUI_ARRAY_USED_SPACE", "STR_GIB_PERCENT|1.5|75"},
                    {"GUI_ARRAY_TOTAL_USABLE_SPACE", "STR_GIB|2.0"}}),
              section(full, DETAILS));
    // The stored drive number 0 is shown as 1. The size is 1048576 KB, or 1073741824 bytes, hence
    // 1.00 GiB and 1.07 GB.
    EXPECT_EQ(Rows({{"STR_LDRIVE_NAME|1|" + id(ld), "1.00 GiB (1.07 GB)"}}), section(full, "STR_LOGICAL_DRIVES"));
    // These drives have a serial number and no size or location, so the label shows 0 GB and
    // leaves the fields between the bars empty.
    const std::string label = "STR_PDRIVE_LABEL_WITH_SN|0 GB||||||";
    EXPECT_EQ(Rows({{label + "D1|" + id(d1), ""}, {label + "D2|" + id(d2), ""}}), section(full, "STR_PHYSICAL_DRIVES"));
    EXPECT_EQ(Rows({{"STR_CONTROLLER_NAME_SLOT|VK 4i|1|" + id(controller), ""}}), section(full, "STR_DEVICE_PATH"));
    // The pair counts logical drives first and physical drives second.
    EXPECT_EQ(Rows({{"GUI_NUMBER_DRIVES", "STR_LPD_COUNT|1|2"}, {"ATTR_NAME_FREE_KB", "STR_MIB_PERCENT|512|25"}}),
              section(full, "STR_LESS_INFO"));
    // Pins the order of the sections and also that spare and failed drives get no section when
    // there are none.
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_LOGICAL_DRIVES", "STR_PHYSICAL_DRIVES", "STR_DEVICE_PATH", "STR_LESS_INFO"}),
              titles(full));
}

TEST_F(ArrayPage, FreeSpaceThresholdAndUsedSpace) {
    const DevicePtr controller = controllerWith({});
    // The free row in the details starts at 16065 KB, and one KB less hides it. The used row is
    // missing in all three cases, as no data drive is associated that would give the array a
    // total.
    const struct {
        const char* what;
        Attributes attributes;
        bool freeRow;
        bool usedRow;
    } cases[] = {
        {"16065 KB shows the free row", {{"ATTR_NAME_FREE_KB", "16065"}}, true, false},
        {"16064 KB does not", {{"ATTR_NAME_FREE_KB", "16064"}}, false, false},
        {"no free attribute", {}, false, false},
    };
    for (const auto& c : cases) {
        const DevicePtr array = arrayWith(controller, c.attributes);
        EXPECT_EQ(c.freeRow, hasKey(section(page(array), DETAILS), "ATTR_NAME_FREE_KB")) << c.what;
        EXPECT_EQ(c.usedRow, hasKey(section(page(array), DETAILS), "GUI_ARRAY_USED_SPACE")) << c.what;
        // The summary is not subject to the threshold: it keeps its free row even for an array
        // without the attribute.
        EXPECT_TRUE(hasKey(section(page(array), "STR_LESS_INFO"), "ATTR_NAME_FREE_KB")) << c.what;
    }
    // An array with no attributes still gets the header entry, with 0 for the missing size and
    // nothing for the missing percentage.
    EXPECT_EQ("STR_MIB_PERCENT|0|", value(page(make(Types::ARRAY, {}, controller)), "L0", "FREE_SPACE"));
    const DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, controller);
    // One drive of 1048576 KB makes the total equal to the free space, so nothing is used and the
    // row is left out.
    const DevicePtr full = arrayWith(controller, {{"ATTR_NAME_FREE_KB", "1048576"}});
    associate(full, "ASSOCIATION_DATA_DRIVE", {drive});
    EXPECT_FALSE(hasKey(section(page(full), DETAILS), "GUI_ARRAY_USED_SPACE")) << "free equal to the total";
}

TEST_F(ArrayPage, IconByInterface) {
    const DevicePtr controller = controllerWith({});
    // Just the exact text SATA selects the SATA icon. A mixed "SAS SATA", an empty text and either
    // spelling of NVMe end with the SAS icon.
    const struct {
        const char* interfaceText;
        const char* icon;
    } cases[] = {{"SATA", "ICON_SATA_ARRAY"}, {"SAS", "ICON_SAS_ARRAY"}, {"NVME", "ICON_SAS_ARRAY"},
                 {"SAS SATA", "ICON_SAS_ARRAY"}, {"", "ICON_SAS_ARRAY"}, {"NVMe", "ICON_SAS_ARRAY"}};
    for (const auto& c : cases)
        EXPECT_EQ(c.icon, value(SAL::_SALGetArrayDetails(arrayWith(controller, {{"ATTR_NAME_INTERFACE", c.interfaceText}}), 0), "L0", "ICON"))
            << c.interfaceText;
}

TEST_F(ArrayPage, StatusNamesTheWorstDevicesBelow) {
    const DevicePtr controller = controllerWith({});
    const Attributes warnLogical = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}};
    const Attributes failLogical = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}};
    const Attributes failPhysical = {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}};
    // Parity initialization that has not started raises an information message, which changes the
    // overlay icon but not the status text.
    const Attributes information = {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED"}};
    // Two results are checked apart because they follow different rules. The status text is
    // replaced only while the array itself reports OK, and a failed physical drive takes
    // precedence over a warning logical one. The overlay follows the worst device below in either
    // case, so the degraded array keeps its own text and still shows the failure icon.
    const struct {
        const char* what;
        const char* arrayStatus;
        std::vector<Attributes> logical;
        std::vector<Attributes> physical;
        const char* status;
        const char* overlay;
    } cases[] = {
        {"warning logical, failed physical", "ATTR_VALUE_STATUS_OK", {warnLogical}, {failPhysical},
         "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE", "ICON_OVERLAY_STATUS_FAIL"},
        {"warning logical", "ATTR_VALUE_STATUS_OK", {warnLogical}, {}, "ATTR_VALUE_STATUS_HAS_WARNING_LOGICAL_DRIVE",
         "ICON_OVERLAY_STATUS_WARN"},
        {"failed logical and physical", "ATTR_VALUE_STATUS_OK", {failLogical}, {failPhysical},
         "ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_AND_LOGICAL_DRIVE", "ICON_OVERLAY_STATUS_FAIL"},
        {"information only", "ATTR_VALUE_STATUS_OK", {information}, {}, "ATTR_VALUE_STATUS_OK", "ICON_OVERLAY_STATUS_INFO"},
        {"another status is never replaced", "ATTR_VALUE_STATUS_DEGRADED", {failLogical}, {}, "ATTR_VALUE_STATUS_DEGRADED",
         "ICON_OVERLAY_STATUS_FAIL"},
    };
    for (const auto& c : cases) {
        const DevicePtr array = arrayWith(controller, {{"ATTR_NAME_STATUS", c.arrayStatus}});
        // The returned pointers are dropped on purpose; the link to the parent is what lets the
        // page find these drives.
        for (const Attributes& attributes : c.logical)
            make(Types::LOGICAL_DRIVE, attributes, array);
        // Drives below the array stand in for the drives its messages concern.
        for (const Attributes& attributes : c.physical)
            make(Types::PHYSICAL_DRIVE, attributes, array);
        const SAL::DetailPage full = page(array);
        EXPECT_EQ(c.status, value(full, DETAILS, "ATTR_NAME_STATUS")) << c.what;
        EXPECT_EQ(c.overlay, value(full, "L0", "ICON_OVERLAY_STATUS")) << c.what;
    }
}

TEST_F(ArrayPage, DataSpareAndFailedDriveSections) {
    const DevicePtr controller = controllerWith({});
    const DevicePtr array = arrayWith(controller, {});
    const DevicePtr spare = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "S1"}}, controller);
    const DevicePtr failedSpare =
        make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "S2"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, controller);
    const DevicePtr good = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D1"}}, controller);
    const DevicePtr failed = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D2"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"},
                                                          {"ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_DATA"}},
                                       controller);
    // The active spare is associated with the failed drive itself, apart from the spare list of
    // the array. It supplies the value in the failed drive's row.
    associate(failed, "ASSOCIATION_ACTIVE_SPARE", {spare});
    associate(array, "ASSOCIATION_DATA_DRIVE", {failed, good});
    associate(array, "ASSOCIATION_SPARE_DRIVE", {failedSpare, spare});
    const std::string label = "STR_PDRIVE_LABEL_WITH_SN|0 GB||||||";
    const SAL::DetailPage full = page(array);
    // D2 is associated as a data drive but has failed, so it moves out of this section.
    EXPECT_EQ(Rows({{label + "D1|" + id(good), ""}}), section(full, "STR_PHYSICAL_DRIVES"));
    // S1 stays listed as a spare although it is standing in for D2.
    EXPECT_EQ(Rows({{label + "S1|" + id(spare), ""}}), section(full, "STR_SPARE_DRIVES"));
    // Failed data drives come before failed spares. D2 names its active spare as the value, while
    // S2 has none and gets an empty one.
    EXPECT_EQ(Rows({{label + "D2|" + id(failed), label + "S1|" + id(spare)}, {label + "S2|" + id(failedSpare), ""}}),
              section(full, "STR_FAILED_DRIVES"));
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_PHYSICAL_DRIVES", "STR_SPARE_DRIVES", "STR_FAILED_DRIVES", "STR_DEVICE_PATH",
                                        "STR_LESS_INFO"}),
              titles(full));
    EXPECT_EQ("STR_ARRAY_NAME_WITH_SPARE|A|0", value(full, "L0", "LABEL"));
}

TEST_F(ArrayPage, DataAndSpareSectionsStandEvenWhenEveryDriveFailed) {
    const DevicePtr controller = controllerWith({});
    const DevicePtr array = arrayWith(controller, {});
    const DevicePtr failedSpare =
        make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "S1"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, controller);
    const DevicePtr failedData =
        make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D1"}, {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}}, controller);
    // A section depends on its association having drives, not on rows being left after the failed
    // ones are taken out. Here both associations hold one drive and both of those have failed.
    associate(array, "ASSOCIATION_DATA_DRIVE", {failedData});
    associate(array, "ASSOCIATION_SPARE_DRIVE", {failedSpare});
    const std::string label = "STR_PDRIVE_LABEL_WITH_SN|0 GB||||||";
    const SAL::DetailPage full = page(array);
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_PHYSICAL_DRIVES", "STR_SPARE_DRIVES", "STR_FAILED_DRIVES", "STR_DEVICE_PATH",
                                        "STR_LESS_INFO"}),
              titles(full));
    // The titles checked above prove that both sections exist, so an empty result here means a
    // section without rows.
    EXPECT_TRUE(section(full, "STR_PHYSICAL_DRIVES").empty());
    EXPECT_TRUE(section(full, "STR_SPARE_DRIVES").empty());
    EXPECT_EQ(Rows({{label + "D1|" + id(failedData), ""}, {label + "S1|" + id(failedSpare), ""}}), section(full, "STR_FAILED_DRIVES"));

    // An empty spare association lists no spare section.
    const DevicePtr bare = arrayWith(controller, {});
    associate(bare, "ASSOCIATION_SPARE_DRIVE", {});
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_DEVICE_PATH", "STR_LESS_INFO"}), titles(page(bare)));
}

TEST_F(ArrayPage, AccelerationAndBootConnectorRows) {
    const Attributes bypass = {{"ATTR_NAME_IO_BYPASS_SUPPORTED", "ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE"},
                               {"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"}};
    const DevicePtr controller = controllerWith(bypass);
    // The operation is offered on this and the later controllers alike, so a missing acceleration
    // row must come from the one property that a case changes.
    DeviceFixtures::stand(controller).offer(MANAGE_ACCELERATOR);
    const Attributes dataArray = {{"ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_DATA"},
                                  {"ATTR_NAME_ACCELERATION_MODE", "ATTR_VALUE_ACCELERATION_MODE_IO_BYPASS"},
                                  {"ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR", "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE"}};
    const DevicePtr empty = arrayWith(controller, dataArray);
    const Rows details = section(page(empty), DETAILS);
    // Stops the test before the slice below, which skips two rows and would run past the end of a
    // shorter section.
    ASSERT_EQ(4u, details.size());
    // The array reports I/O bypass, but without a logical drive the page shows the independent
    // mode instead. Once the array has a data logical drive, as below, the reported value appears.
    EXPECT_EQ(Rows({{"ATTR_NAME_ACCELERATION_MODE", "STR_ACCELERATION_MODE_INDEPENDENT"},
                    {"ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR", "ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE"}}),
              Rows(details.begin() + 2, details.end()));
    EXPECT_EQ("0", value(page(empty), "L0", "LD_COUNT"));
    EXPECT_EQ("STR_LPD_COUNT|0|0", value(page(empty), "STR_LESS_INFO", "GUI_NUMBER_DRIVES"));
    EXPECT_EQ(Rows(), section(page(empty), "STR_LOGICAL_DRIVES"));

    const DevicePtr used = arrayWith(controller, dataArray);
    make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}}, used);
    EXPECT_EQ("ATTR_VALUE_ACCELERATION_MODE_IO_BYPASS", value(page(used), DETAILS, "ATTR_NAME_ACCELERATION_MODE"));

    // Leaves out the I/O bypass support and keeps the rest, so support on the controller is needed
    // besides the offered operation.
    const DevicePtr plain = controllerWith({{"ATTR_NAME_BOOT_CONNECTOR_SUPPORTED", "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE"}});
    DeviceFixtures::stand(plain).offer(MANAGE_ACCELERATOR);
    EXPECT_EQ("<none>", value(page(arrayWith(plain, dataArray)), DETAILS, "ATTR_NAME_ACCELERATION_MODE")) << "no I/O bypass";

    Attributes korHba = bypass;
    // The copy keeps the bypass support and adds the adapter type, which by itself is enough to
    // remove the row.
    korHba.push_back({"ATTR_NAME_ADAPTER_TYPE", Interface::StorageMod::ArrayController::ATTR_VALUE_ADAPTER_TYPE_KORHBA});
    const DevicePtr family = controllerWith(korHba);
    DeviceFixtures::stand(family).offer(MANAGE_ACCELERATOR);
    EXPECT_EQ("<none>", value(page(arrayWith(family, dataArray)), DETAILS, "ATTR_NAME_ACCELERATION_MODE")) << "KorHBA";

    // Same attributes on an HBA: the acceleration row goes, the boot connector row stays, and the
    // page has no device path section.
    const DevicePtr adapter = controllerWith(bypass, Types::HBA);
    DeviceFixtures::stand(adapter).offer(MANAGE_ACCELERATOR);
    const SAL::DetailPage onAdapter = page(arrayWith(adapter, dataArray));
    EXPECT_EQ("<none>", value(onAdapter, DETAILS, "ATTR_NAME_ACCELERATION_MODE")) << "not an array controller";
    EXPECT_EQ("ATTR_VALUE_ARRAY_ON_BOOT_CONNECTOR_FALSE", value(onAdapter, DETAILS, "ATTR_NAME_ARRAY_ON_BOOT_CONNECTOR"));
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_LESS_INFO"}), titles(onAdapter));
}

} // namespace
