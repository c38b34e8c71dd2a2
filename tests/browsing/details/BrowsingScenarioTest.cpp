// Detail pages on the browsing scenario's tree discovered on the simulated
// host: the statistics read runs against the simulated controller, and the
// pages show the scenario's caching pair, RAID 50, rebuild and paths.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "browsing/details/SALDetailPages.h"
#include "core/DeviceFinder.h"
#include "tests/storage/discovery/DiscoveryTree.h"
#include "tests/TestData.h"
#include "tests/command/FreshCommandCache.h"

namespace {

namespace SAL = VEKSAL_PRIVATE;
typedef DiscoveryTree::DevicePtr DevicePtr;
// Keeps rows in page order and allows repeated keys, which a map would lose; the parity group rows
// share an empty key.
typedef std::vector<std::pair<std::string, std::string> > Rows;

Sim::Scenario browsingScenario() {
    Sim::Scenario s;
    std::string error;
    // A non-fatal check is used because the ASSERT macros return without a value and so do not
    // compile in a function returning one. After a failed load the scenario is still returned and
    // the failure stays recorded.
    EXPECT_TRUE(Sim::Scenario::Load(TestDataPath("../../sim/scenarios/browsing.json"), s, error))
        << error;
    return s;
}

// Copies the rows of the first section with this title. A missing section and an empty one both
// give an empty result.
Rows section(const SAL::DetailPage& page, const std::string& title) {
    Rows rows;
    for (const SAL::DetailSection& s : page)
        if (s.first == title) {
            for (const auto& row : s.second)
                rows.push_back({row.first, row.second});
            break;
        }
    return rows;
}

// Returns the first match, so for a repeated key the later rows cannot be reached this way. The
// marker for a missing row keeps it distinct from a row with an empty value.
std::string value(const SAL::DetailPage& page, const std::string& title, const std::string& key) {
    for (const auto& row : section(page, title))
        if (row.first == key)
            return row.second;
    return "<none>";
}

// Discovers the scenario's device tree anew for a test on a simulated host and brings the
// controller in slot 3 to the state the pages need.
class BrowsingScenario : public TempDirTest {
protected:
    BrowsingScenario() : sim(browsingScenario()) {}
    void SetUp() override {
        TempDirTest::SetUp();
        // The order matters: the command cache is emptied and the simulated host installed before
        // discovery sends its first command.
        ResetCommandCache();
        sim.Install();
        root = DiscoveryTree::reenumeratedRoot();
        controller = first(root, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_NAME_SLOT", "3");  // BR-MAIN
        // A fatal failure in SetUp makes the test framework skip the test body, so tests can use
        // the controller without checking it again.
        ASSERT_TRUE(controller.get());
        // The controller read publishes multipath support from the identify
        // flags; nothing publishes the caching switch yet (the reader's SSD
        // publisher is still empty), so it is set as it would be. The
        // operations offered follow from both on the next re-enumeration.
        const char* const info = "OPERATION_READ_ARRAY_CONTROLLER_INFO";
        ASSERT_TRUE(controller->hasOperation(info));
        controller->perform(controller->getOperation(info));
        controller->Receive(Core::Attribute("ATTR_NAME_SSD_CACHING_ENABLED",
                                            Core::AttributeValue(std::string("ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"))));
        controller->Reenumerate(Core::Device::ReenumeratePredicate());
    }
    void TearDown() override {
        ResetCommandCache();
        TempDirTest::TearDown();
    }
    // Searches downwards from the start for a type and, if a name is given, for one attribute
    // value too. Without a name the text is ignored. Callers check the result, as it can be empty.
    static DevicePtr first(const DevicePtr& start, const char* type, const char* name = nullptr, const std::string& text = "") {
        Core::DeviceFinder finder(start);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(Interface::ZELTMod::Device::ATTR_NAME_TYPE,
                                                                           Core::AttributeValue(std::string(type))));
        if (name)
            finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(name, Core::AttributeValue(text)));
        return finder.find(Core::DeviceFinder::DOWN);
    }
    // Takes the number as stored, which counts from 0; the label of drive 0 shows 1.
    DevicePtr logicalDrive(const std::string& stored) {
        return first(controller, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", "ATTR_NAME_DRIVE_NUMBER", stored);
    }
    // Matches the bay alone and ignores port and box, so it returns the first drive found with
    // that bay, or an empty pointer if there is none.
    DevicePtr drive(const std::string& bay) {
        Core::DeviceList drives;
        Core::DeviceFinder finder(controller);
        finder.AddAttribute(Common::pair<std::string, Core::AttributeValue>(
            Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string("ATTR_VALUE_TYPE_PHYSICAL_DRIVE"))));
        finder.find(drives, Core::DeviceFinder::DOWN);
        for (const DevicePtr& d : drives)
            if (d->getValueFor("ATTR_NAME_BAY") == bay)
                return d;
        return DevicePtr();
    }
    static std::string id(const DevicePtr& device) { return device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID); }

    // Declared ahead of the device pointers: members are destroyed in reverse order, so the
    // devices are released while the host still exists.
    Sim::Host sim;
    DevicePtr root;
    DevicePtr controller;
};

// The hit rate is hits over hits plus misses: for writes 1 of 4, hence 25%. Order counts, as whole
// row lists are compared.
const Rows kStatistics = {{"ATTR_NAME_READ_CACHE_HITS", "99"},          {"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "101"},
                          {"ATTR_NAME_READ_CACHE_HIT_RATE", "50%"},     {"ATTR_NAME_WRITE_CACHE_HITS", "1"},
                          {"ATTR_NAME_WRITE_CACHE_MISSES_TOTAL", "3"},  {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "25%"}};

TEST_F(BrowsingScenario, CacheStatisticsReadFromTheSimulatedController) {
    const DevicePtr caching = logicalDrive("1");
    ASSERT_TRUE(caching.get());
    // 99 hits of 200 reads: 49.5% rounds to 50%.
    const SAL::DetailPage cachingPage = SAL::_SALGetLogicalDriveDetails(caching, 3);
    EXPECT_EQ(kStatistics, section(cachingPage, "STR_CACHORA_STATS"));
    // Both labels end in 1, although the stored numbers are 1 for the caching drive and 0 for the
    // cached one.
    EXPECT_EQ("STR_ACTIVE_CACHE_LDRIVE_NAME|1", value(cachingPage, "L0", "LABEL"));

    const DevicePtr cached = logicalDrive("0");
    ASSERT_TRUE(cached.get());
    const SAL::DetailPage cachedPage = SAL::_SALGetLogicalDriveDetails(cached, 3);
    EXPECT_EQ("STR_CACHED_LDRIVE_NAME|1", value(cachedPage, "L0", "LABEL"));
    const Rows acceleration = section(cachedPage, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR");
    // Guards the iterator arithmetic below, which steps back six rows from the end and would leave
    // a shorter section.
    ASSERT_GE(acceleration.size(), kStatistics.size());
    EXPECT_EQ(Rows({{"STR_LOGICAL_DRIVE_ACCELERATOR_SHORT", "STR_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE_SHORT"}}),
              Rows(acceleration.begin(), acceleration.begin() + 1));
    EXPECT_EQ("ATTR_VALUE_RAID_1", value(cachedPage, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "STR_CACHORA_RAID"));
    EXPECT_EQ(kStatistics, Rows(acceleration.end() - kStatistics.size(), acceleration.end()))
        << "the cached drive shows its caching drive's statistics";
}

TEST_F(BrowsingScenario, RaidFiftyExpandingWithItsParityGroups) {
    const DevicePtr raid50 = logicalDrive("2");
    ASSERT_TRUE(raid50.get());
    const SAL::DetailPage page = SAL::_SALGetLogicalDriveDetails(raid50, 3);
    EXPECT_EQ("STR_RAID_WITH_NPG|ATTR_VALUE_RAID_50|2", value(page, "STR_LOGICAL_DRIVE_DETAILS", "ATTR_NAME_RAID"));
    EXPECT_EQ("GUI_VALUE_STATUS_WITH_PERCENT|ATTR_VALUE_STATUS_EXPANDING|75.00%",
              value(page, "STR_LOGICAL_DRIVE_DETAILS", "ATTR_NAME_STATUS"));
    const Rows groups = section(page, "STR_PARITY_GROUPS");
    // Two parity groups of three drives make six rows, and the check also protects the indexes 0
    // and 5 used below.
    ASSERT_EQ(6u, groups.size());
    // The keys are collected by hand because a lookup by key would stop at the first of the blank
    // ones. The group label stands on the first row of a group and the other two rows leave it
    // empty.
    std::vector<std::string> keys;
    for (const auto& row : groups)
        keys.push_back(row.first);
    EXPECT_EQ(std::vector<std::string>({"STR_PARITY_GROUP_ASSIGNMENT_LABEL|1", "", "", "STR_PARITY_GROUP_ASSIGNMENT_LABEL|2", "", ""}), keys);
    EXPECT_EQ(SAL::_SALGetPhysicalDriveLabel(drive("5")), groups[0].second);
    EXPECT_EQ(SAL::_SALGetPhysicalDriveLabel(drive("10")), groups[5].second);
    // The parent of the logical drive is its array, whose summary counts the same six physical
    // drives.
    EXPECT_EQ("STR_LPD_COUNT|1|6", value(SAL::_SALGetArrayDetails(raid50->pParent(), 3), "STR_LESS_INFO", "GUI_NUMBER_DRIVES"));
}

TEST_F(BrowsingScenario, FailedDriveWithItsActiveSpare) {
    const DevicePtr failed = drive("11");
    const DevicePtr spare = drive("13");
    // Both pointers are checked together before the labels and ids below dereference them.
    ASSERT_TRUE(failed.get() && spare.get());
    // Array rows join label and id with a bar, so the expected text is built the same way. It
    // serves both as the value in the array's failed row and as the mapped spare on the drive's
    // own page.
    const std::string spareLabel = SAL::_SALGetPhysicalDriveLabel(spare) + "|" + id(spare);
    const DevicePtr rebuilding = logicalDrive("4");
    ASSERT_TRUE(rebuilding.get());
    const SAL::DetailPage array = SAL::_SALGetArrayDetails(rebuilding->pParent(), 3);
    EXPECT_EQ(Rows({{SAL::_SALGetPhysicalDriveLabel(failed) + "|" + id(failed), spareLabel}}), section(array, "STR_FAILED_DRIVES"));
    // The spare keeps its row in the spare section while it is standing in for the failed drive.
    EXPECT_EQ(Rows({{SAL::_SALGetPhysicalDriveLabel(spare) + "|" + id(spare), ""}}), section(array, "STR_SPARE_DRIVES"));
    EXPECT_EQ("ATTR_VALUE_STATUS_HAS_FAILED_PHYSICAL_DRIVE", value(array, "STR_ARRAY_DETAILS", "ATTR_NAME_STATUS"));
    const SAL::DetailPage page = SAL::_SALGetPhysicalDriveDetails(failed, 3);
    EXPECT_EQ(spareLabel, value(page, "STR_PHYSICAL_DRIVE_DETAILS", "GUI_NAME_MAPPED_SPARE_DRIVE"));
    EXPECT_EQ("ICON_OVERLAY_STATUS_FAIL", value(page, "L0", "ICON_OVERLAY_STATUS"));
    EXPECT_EQ("GUI_VALUE_STATUS_WITH_PERCENT|GUI_VALUE_STATUS_RECOVERING_FAULT_TOLERANCE|50.00%",
              value(SAL::_SALGetLogicalDriveDetails(rebuilding, 3), "STR_LOGICAL_DRIVE_DETAILS", "ATTR_NAME_STATUS"));
}

TEST_F(BrowsingScenario, DriveOnTwoPathsAfterItsRead) {
    const DevicePtr twoPaths = drive("2");
    ASSERT_TRUE(twoPaths.get());
    const char* const read = "OPERATION_READ_PHYSICAL_DRIVE_INFO";
    ASSERT_TRUE(twoPaths->hasOperation(read));
    // The read has to be performed before the page is built, since the page shows what the device
    // has published by then.
    twoPaths->perform(twoPaths->getOperation(read));
    // The details hold other rows as well. Filtering keeps their order, so the active path can be
    // checked to come before the redundant one.
    Rows paths;
    for (const auto& row : section(SAL::_SALGetPhysicalDriveDetails(twoPaths, 3), "STR_PHYSICAL_DRIVE_DETAILS"))
        if (row.first == "GUI_NAME_ACTIVE_PATH" || row.first == "GUI_NAME_REDUNDANT_PATH")
            paths.push_back(row);
    ASSERT_EQ(2u, paths.size());
    EXPECT_EQ("GUI_NAME_ACTIVE_PATH", paths[0].first);
    EXPECT_EQ("GUI_NAME_REDUNDANT_PATH", paths[1].first);
}

TEST_F(BrowsingScenario, LevelRuleOnScenarioDevices) {
    const std::vector<std::pair<std::string, SAL::DetailPage (*)(Common::shared_ptr<Core::Device>, int)> > builders = {
        {"logical drive", SAL::_SALGetLogicalDriveDetails}, {"array", SAL::_SALGetArrayDetails},
        {"physical drive", SAL::_SALGetPhysicalDriveDetails}};
    // Runs parallel to the builders: index i pairs a page function with a device of the matching
    // type, so both lists must change together.
    const std::vector<DevicePtr> devices = {logicalDrive("2"), logicalDrive("2")->pParent(), drive("3")};
    for (std::size_t i = 0; i < builders.size(); ++i) {
        // A negative level gives an empty page, levels 0 and 2 give one section, and levels above
        // 3 add no section to what 3 shows. Just the number of sections is compared, not their
        // content.
        EXPECT_TRUE(builders[i].second(devices[i], -1).empty()) << builders[i].first;
        EXPECT_EQ(1u, builders[i].second(devices[i], 0).size()) << builders[i].first;
        EXPECT_EQ(1u, builders[i].second(devices[i], 2).size()) << builders[i].first;
        EXPECT_EQ(builders[i].second(devices[i], 3).size(), builders[i].second(devices[i], 100).size()) << builders[i].first;
    }
}

} // namespace
