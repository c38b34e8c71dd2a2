// The logical drive page on fixture trees: labels, overlays, progress and
// caching rows, acceleration, statistics, groups, device path and summary.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browsing/status/SALDisplayValue.h"
#include "browsing/core/SALGlobals.h"
#include "core/OperationReturn.h"
#include "tests/browsing/DetailPageFixture.h"

namespace {

using namespace DetailPageFixture;
using DeviceFixtures::Attributes;
using DeviceFixtures::make;
namespace Types = DeviceFixtures::Types;

const char* const DETAILS = "STR_LOGICAL_DRIVE_DETAILS";
const char* const CACHORA_DETAILS = "STR_CACHORA_DETAILS";
const char* const STATS = "OPERATION_READ_SSD_CACHE_STATS";

// A caching drive whose statistics read answers the given attributes.
class StatisticsDrive : public DeviceFixtures::Device {
public:
    StatisticsDrive(const std::string& text, const Attributes& answer)
        : DeviceFixtures::Device(Types::LOGICAL_DRIVE, text), m_answer(answer) {}
    // Just the statistics read is on offer, which separates this drive from those made by the
    // fixture, for which no statistics are expected.
    bool hasOperation(const std::string& name) override { return name == STATS; }
    // An empty pointer is enough because perform ignores its argument. It also means that callers
    // must pass the operation on without looking into it.
    Common::shared_ptr<Core::DeviceOperation> getOperation(const std::string&) override {
        return Common::shared_ptr<Core::DeviceOperation>();
    }
    // The canned attributes are published in the order given, so a test decides both which values
    // the read returns and which are missing.
    Core::OperationReturn perform(Common::shared_ptr<Core::DeviceOperation>) override {
        Core::OperationReturn result;
        for (const auto& attribute : m_answer)
            Core::AttributePublisher::Publish(result, Core::Attribute(attribute.first, Core::AttributeValue(attribute.second)), false);
        ++performed;
        return result;
    }
    int performed = 0;

private:
    // A copy, since the tests pass temporary lists that are gone before the page is built.
    Attributes m_answer;
};

DevicePtr statisticsDrive(const Attributes& attributes, const Attributes& answer, const DevicePtr& parent) {
    // The counter outlives a single test, so each statistics drive in the process gets a different
    // device text.
    static unsigned int serial = 0;
    DevicePtr drive(new StatisticsDrive("LD:stats" + std::to_string(++serial), answer));
    for (const auto& attribute : attributes)
        DeviceFixtures::set(drive, attribute.first, attribute.second);
    // This drive is constructed directly and not through make, so it must be attached to its
    // parent here. Without that, a page searching the tree from the controller would not find it.
    parent->receive(drive);
    return drive;
}

// A controller with an array, the array's logical drives made on demand.
struct Tree {
    // A test's own controller attributes are appended to the standard ones. The array is labelled
    // A, which is the label the device path and the improperly connected status expect.
    explicit Tree(const Attributes& controllerAttributes = {}) {
        Attributes attributes = {{"ATTR_NAME_SLOT", "2"}, {"ATTR_NAME_CONTROLLER_NAME", "VKC"}, {"ATTR_NAME_MARKETING_NAME", "VK 8i"}};
        attributes.insert(attributes.end(), controllerAttributes.begin(), controllerAttributes.end());
        controller = make(Types::CONTROLLER, attributes, DetailPageFixture::root());
        array = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", "A"}}, controller);
    }
    // Each call adds another logical drive to the same array, and the earlier ones stay, so a page
    // is built with the drives of previous cases as its siblings.
    DevicePtr drive(const Attributes& attributes) { return make(Types::LOGICAL_DRIVE, attributes, array); }
    DevicePtr controller;
    DevicePtr array;
};

SAL::DetailPage page(const DevicePtr& drive) { return SAL::_SALGetLogicalDriveDetails(drive, 3); }
std::string header(const DevicePtr& drive, const std::string& key) {
    return value(SAL::_SALGetLogicalDriveDetails(drive, 0), "L0", key);
}

class LogicalDrivePage : public ::testing::Test {
protected:
    // The master device is global state, so one left behind by another test is removed before each
    // page is built.
    void SetUp() override { SAL::SALGlobals.m_deviceManager.ClearMasterDevice(); }
};

TEST_F(LogicalDrivePage, LevelRuleHeaderAndSectionOrder) {
    Tree tree;
    // The attributes are picked so that each header row has something to show: number 2 is
    // displayed as 3, encryption sets the state overlay, the queued erase sets the task overlay,
    // and 1048576 KB is 1 GiB, or about 1.07 GB.
    const DevicePtr drive = tree.drive({{"ATTR_NAME_DRIVE_NUMBER", "2"}, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"},
                                        {"ATTR_NAME_VOLUME_SIZE_KB", "1048576"},
                                        {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION", "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_ON"},
                                        {"ATTR_NAME_ERASE_STATUS", "ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE"}});
    expectLevelRule(SAL::_SALGetLogicalDriveDetails, drive, "logical drive");
    EXPECT_EQ(Rows({{"LABEL", "STR_LDRIVE_NAME|3"},
                    {"RAID_LEVEL", "ATTR_VALUE_RAID_5"},
                    {"SIZE", "1.00 GiB (1.07 GB)"},
                    {"ICON", "ICON_DATA_LOGICAL_DRIVE"},
                    {"ICON_OVERLAY_STATUS", "ICON_OVERLAY_STATUS_OK"},
                    {"ICON_OVERLAY_STATE", "ICON_OVERLAY_STATE_ENCRYPTION"},
                    {"ICON_OVERLAY_INACTIVE_TASK", "ICON_OVERLAY_INACTIVE_TASK_QUEUED"},
                    {"DEVICE_TYPE", "TypeLogicalDrive"}}),
              section(page(drive), "L0"));
    // RAID 5 brings no group section, and a drive without a logical drive type gets no accelerator
    // section, so this is the short form of the page.
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "STR_DEVICE_PATH", "STR_LESS_INFO"}), titles(page(drive)));
    // A path row keeps its whole text in the key and leaves the value empty. The controller is
    // shown by its marketing name VK 8i, although VKC is set as well, and each row ends with the
    // id of its device.
    EXPECT_EQ(Rows({{"STR_CONTROLLER_NAME_SLOT|VK 8i|2|" + id(tree.controller), ""}, {"STR_ARRAY_NAME_SHORT|A|1|" + id(tree.array), ""}}),
              section(page(drive), "STR_DEVICE_PATH"));
    EXPECT_EQ(Rows({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_5"}}), section(page(drive), "STR_LESS_INFO"));
}

// The displayed number is the stored one plus one. A missing number counts as 0 and shows 1, while
// 65535 wraps to 0, as a sixteen-bit sum does. A caching drive is numbered after its primary
// instead, so primary 4 gives 5, and a missing primary gives a question mark.
TEST_F(LogicalDrivePage, LabelsByKindAndNumber) {
    Tree tree;
    const struct {
        const char* what;
        Attributes attributes;
        const char* label;
    } cases[] = {
        {"drive number 0", {{"ATTR_NAME_DRIVE_NUMBER", "0"}}, "STR_LDRIVE_NAME|1"},
        {"no drive number", {}, "STR_LDRIVE_NAME|1"},
        {"drive number 65535", {{"ATTR_NAME_DRIVE_NUMBER", "65535"}}, "STR_LDRIVE_NAME|0"},
        {"backup before everything",
         {{"ATTR_NAME_DRIVE_NUMBER", "1"}, {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN"},
          {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}},
         "STR_BACKUP_LDRIVE_NAME|2"},
        {"cached primary", {{"ATTR_NAME_DRIVE_NUMBER", "1"}, {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}},
         "STR_CACHED_LDRIVE_NAME|2"},
        {"caching drive with its primary", {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}, {"ATTR_NAME_PRIMARY_LUN", "4"}},
         "STR_ACTIVE_CACHE_LDRIVE_NAME|5"},
        {"caching drive without a primary", {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}},
         "STR_ACTIVE_CACHE_LDRIVE_NAME|?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.label, header(tree.drive(c.attributes), "LABEL")) << c.what;
    // Neither row is filled with a default: a caching drive without a RAID attribute has no level
    // row, and a drive without an encryption attribute has no state overlay.
    EXPECT_EQ("<none>", header(tree.drive({{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}}), "RAID_LEVEL"));
    EXPECT_EQ("<none>", header(tree.drive({}), "ICON_OVERLAY_STATE"));
}

// The overlay shows the most severe message, so a failure beats an information. A volume in use
// gives the lock just when there is no message at all; otherwise the message's overlay stays.
TEST_F(LogicalDrivePage, StatusOverlayAndVolumeInUse) {
    Tree tree;
    const DevicePtr inUse = make(Types::VOLUME, {{"ATTR_NAME_VOLUME_IN_USE", "ATTR_VALUE_VOLUME_IN_USE_TRUE"}});
    // A parity initialization that has not started is what produces an information message in
    // these cases.
    const Attributes information = {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED"}};
    const struct {
        const char* what;
        Attributes attributes;
        bool volumeInUse;
        const char* overlay;
    } cases[] = {
        {"nothing", {}, false, "ICON_OVERLAY_STATUS_OK"},
        {"information", information, false, "ICON_OVERLAY_STATUS_INFO"},
        {"information and failure",
         {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED"}},
         false, "ICON_OVERLAY_STATUS_FAIL"},
        {"no message, volume in use", {}, true, "ICON_OVERLAY_STATUS_LOCKED"},
        {"a message keeps its overlay", information, true, "ICON_OVERLAY_STATUS_INFO"},
    };
    for (const auto& c : cases) {
        const DevicePtr drive = tree.drive(c.attributes);
        // The volume stands outside the tree and is tied to the drive by association alone, so one
        // volume can serve several cases.
        if (c.volumeInUse)
            associate(drive, "ASSOCIATION_STORAGE_VOLUME_DEVICE", {inUse});
        EXPECT_EQ(c.overlay, header(drive, "ICON_OVERLAY_STATUS")) << c.what;
    }
}

// Each running status reads its own percent attribute, and without one an expanding drive has no
// status row at all. Most percents show two decimals, 12.345 as 12.34%, but a rebuild drops the
// fraction, 33.9 as 33%. When both recovery percents exist, fault tolerance goes first: 7.5 wins
// over 3.
TEST_F(LogicalDrivePage, ProgressAndParityRows) {
    Tree tree;
    const std::string withPercent = "GUI_VALUE_STATUS_WITH_PERCENT|";
    const struct {
        const char* what;
        Attributes attributes;
        Rows rows;
    } cases[] = {
        {"expanding", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "12.345"}},
         {{"ATTR_NAME_STATUS", withPercent + "ATTR_VALUE_STATUS_EXPANDING|12.34%"}}},
        {"expanding without a percent", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_EXPANDING"}}, {}},
        {"rapid parity initialization hides the parity row",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RPI_IN_PROGRESS"}, {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED", "50"},
          {"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
         {{"ATTR_NAME_STATUS", withPercent + "ATTR_VALUE_STATUS_RPI_IN_PROGRESS|50.00%"}}},
        {"recovering fault tolerance",
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"}, {"ATTR_NAME_REBUILD_FAULT_TOLERANCE_PERCENT_COMPLETE", "7.5"},
          {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "3"}},
         {{"ATTR_NAME_STATUS", withPercent + "GUI_VALUE_STATUS_RECOVERING_FAULT_TOLERANCE|7.50%"}}},
        {"rebuilding", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_RECOVERING"}, {"ATTR_NAME_REBUILD_PERCENT_COMPLETE", "33.9"}},
         {{"ATTR_NAME_STATUS", withPercent + "ATTR_VALUE_STATUS_REBUILDING|33%"}}},
        {"encryption migration", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "1"}},
         {{"ATTR_NAME_STATUS", withPercent + "ATTR_VALUE_STATUS_ENCRYPTION_MIGRATION|1.00%"}}},
        {"rekeying", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING"}, {"ATTR_NAME_EXPAND_PERCENT_COMPLETE", "2"}},
         {{"ATTR_NAME_STATUS", withPercent + "ATTR_VALUE_STATUS_ENCRYPTED_VOLUME_REKEYING|2.00%"}}},
        {"improperly connected", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED"}},
         {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED|A"}}},
        {"other status", {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}}},
        {"parity in progress without a percent",
         {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}},
         {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"}}},
        {"parity in progress with a percent",
         {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS"},
          {"ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE", "40"}},
         {{"ATTR_NAME_PARITY_INITIALIZATION_STATUS", "STR_PARITY_INITIALIZATION_IN_PROGRESS_PCT|40"}}},
    };
    // Just the two rows under test are kept, in page order. Comparing the whole list also catches
    // a row that should be hidden, such as parity during rapid parity initialization.
    for (const auto& c : cases) {
        Rows picked;
        for (const auto& row : section(page(tree.drive(c.attributes)), DETAILS))
            if (row.first == "ATTR_NAME_STATUS" || row.first == "ATTR_NAME_PARITY_INITIALIZATION_STATUS")
                picked.push_back(row);
        EXPECT_EQ(c.rows, picked) << c.what;
    }
}

TEST_F(LogicalDrivePage, ImproperlyConnectedKeyCarriesTheArrayLabelAsStored) {
    Tree labelled;
    // This replaces the label A the tree was built with, so the status has to read the array's
    // label when the page is made.
    DeviceFixtures::set(labelled.array, "ATTR_NAME_ARRAY_LABEL", "A|<1>");
    EXPECT_EQ("ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED|A|<1>",
              value(page(labelled.drive({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED"}})), DETAILS, "ATTR_NAME_STATUS"));
}

TEST_F(LogicalDrivePage, DataDriveRowsInOrder) {
    // The primary and secondary boot volume are the same id, and the drive below carries it too.
    // That makes both matches succeed and yields the combined boot value.
    Tree tree(Attributes{{"ATTR_NAME_BOOT_VOLUME_SUPPORTED", "ATTR_VALUE_BOOT_VOLUME_SUPPORTED_TRUE"},
                         {"ATTR_NAME_BOOT_VOLUME_PRIMARY", "VOL1"}, {"ATTR_NAME_BOOT_VOLUME_SECONDARY", "VOL1"}});
    const DevicePtr drive = tree.drive({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"}, {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_50"},
                                        {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                        {"ATTR_NAME_VOLUME_SIZE_KB", "1024"}, {"ATTR_NAME_CYLINDERS", "100"},
                                        {"ATTR_NAME_HEADS", "255"}, {"ATTR_NAME_SECTORS", "32"},
                                        {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "VOL1"}, {"ATTR_NAME_LOGICAL_DRIVE_NAME", "Data|1"},
                                        {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"},
                                        {"ATTR_NAME_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS",
                                         "ATTR_VALUE_LOGICAL_DRIVE_ENCRYPTION_DATA_KEYS_VOLATILE_STATUS_NO_OP"}});
    // Several rows are derived. Cylinders, heads and sectors merge into 100 / 255 / 32. The stripe
    // row appears with zeros although no stripe size is set. The bar in the drive name is escaped
    // because bars separate the arguments of a text. The volatile key status NO_OP leaves no row.
    EXPECT_EQ(Rows({{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_OK"},
                    {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_GOOD"},
                    {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                    {"ATTR_NAME_VOLUME_SIZE_KB", "1 MiB (1 MB)"},
                    {"ATTR_NAME_RAID", "STR_RAID_WITH_NPG|ATTR_VALUE_RAID_50|"},
                    {"ATTR_NAME_DRIVE_GEOMETRY", "100 / 255 / 32"},
                    {"ATTR_NAME_STRIPE_SIZE_KB", "<0strip> / <1stripe>|[STR_MIB|0]|[STR_MIB|0]"},
                    {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "VOL1"},
                    {"ATTR_NAME_LOGICAL_DRIVE_NAME", "Data&#x7C;1"},
                    {"ATTR_NAME_LOGICAL_DRIVE_BOOT", "ATTR_VALUE_LOGICAL_DRIVE_BOOT_PRIMARY_AND_SECONDARY"}}),
              section(page(drive), DETAILS));
    EXPECT_EQ(std::vector<std::string>({"L0", DETAILS, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "STR_PARITY_GROUPS", "STR_DEVICE_PATH",
                                        "STR_LESS_INFO"}),
              titles(page(drive)));
    // The title list above has already shown that both sections exist, so an empty result here
    // means a section without rows and not a missing one.
    EXPECT_EQ(Rows(), section(page(drive), "STR_PARITY_GROUPS")) << "no groups below it";
    EXPECT_EQ(Rows(), section(page(drive), "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR")) << "no accelerator attribute";

    // Sectors are missing, so the merged geometry cannot be formed and the two known values get
    // rows of their own, heads before cylinders.
    const DevicePtr partial = tree.drive({{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                          {"ATTR_NAME_CYLINDERS", "100"}, {"ATTR_NAME_HEADS", "255"}});
    Rows geometry;
    for (const auto& row : section(page(partial), DETAILS))
        if (row.first == "ATTR_NAME_HEADS" || row.first == "ATTR_NAME_CYLINDERS" || row.first == "ATTR_NAME_DRIVE_GEOMETRY")
            geometry.push_back(row);
    EXPECT_EQ(Rows({{"ATTR_NAME_HEADS", "255"}, {"ATTR_NAME_CYLINDERS", "100"}}), geometry);
    // All three geometry values are present here, but without a logical drive type the merged row
    // is still left out.
    EXPECT_FALSE(hasKey(section(page(tree.drive({{"ATTR_NAME_CYLINDERS", "1"}, {"ATTR_NAME_HEADS", "1"}, {"ATTR_NAME_SECTORS", "1"}})), DETAILS),
                        "ATTR_NAME_DRIVE_GEOMETRY"))
        << "no logical drive type";
    EXPECT_EQ("<none>", value(page(tree.drive({})), DETAILS, "ATTR_NAME_LOGICAL_DRIVE_BOOT")) << "no volume id";
    // The volume id matches the primary boot volume, yet this controller does not report boot
    // volume support, so the boot row must be absent.
    Tree unsupported(Attributes{{"ATTR_NAME_BOOT_VOLUME_PRIMARY", "VOL1"}});
    EXPECT_EQ("<none>", value(page(unsupported.drive({{"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "VOL1"}})), DETAILS,
                              "ATTR_NAME_LOGICAL_DRIVE_BOOT"));
}

// A caching drive has its own section title and row order, with number and size at the end. Number
// 1 shows as 2, and 2048 KB as 2 MiB (2 MB), since megabytes are shown without decimals.
TEST_F(LogicalDrivePage, CachingDriveRowsAndWritePolicyCut) {
    Tree tree;
    const Attributes caching = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"},
                                {"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_DEGRADED"},
                                {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                                {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH"},
                                {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"}, {"ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB", "64"},
                                {"ATTR_NAME_DRIVE_NUMBER", "1"}, {"ATTR_NAME_VOLUME_SIZE_KB", "2048"}};
    EXPECT_EQ(Rows({{"ATTR_NAME_LU_CACHE_STATE", "ATTR_VALUE_LU_CACHE_STATE_DEGRADED"},
                    {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                    {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITETHROUGH"},
                    {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_0"},
                    {"ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB", "STR_KIB|64"},
                    {"ATTR_NAME_DRIVE_NUMBER", "2"},
                    {"ATTR_NAME_VOLUME_SIZE_KB", "2 MiB (2 MB)"}}),
              section(page(tree.drive(caching)), CACHORA_DETAILS));
    // The requested policy is shown just when it differs from the current one. The two attributes
    // have different value prefixes, so the prefixes are cut off before comparing: WRITEBACK
    // equals REQUESTED_WRITEBACK. Texts too short to cut are compared whole, so X and X hide the
    // row while X and Y show it.
    const struct {
        const char* what;
        Attributes policies;
        bool shown;
    } cuts[] = {
        {"same policy", {{"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                         {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK"}}, false},
        {"no current policy: whole texts differ", {{"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "ATTR_VALUE_CACHE_WRITE_POLICY_REQUESTED_WRITEBACK"}}, true},
        {"short texts equal as a whole", {{"ATTR_NAME_CACHE_WRITE_POLICY", "X"}, {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "X"}}, false},
        {"short texts that differ", {{"ATTR_NAME_CACHE_WRITE_POLICY", "X"}, {"ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED", "Y"}}, true},
    };
    for (const auto& c : cuts) {
        Attributes attributes = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}};
        attributes.insert(attributes.end(), c.policies.begin(), c.policies.end());
        EXPECT_EQ(c.shown, hasKey(section(page(tree.drive(attributes)), CACHORA_DETAILS), "ATTR_NAME_CACHE_WRITE_POLICY_REQUESTED"))
            << c.what;
    }
}

TEST_F(LogicalDrivePage, CachoraStatisticsRowsWithCountsEscapedAgainstMarkupAndBars) {
    Tree tree;
    const Attributes caching = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}};
    // Counts are shown as text, with markup characters escaped, while hit rates are rounded to
    // whole percents: 49.5 becomes 50% and 49.4999 becomes 49%. The answer has no write misses,
    // and so there is no such row.
    const DevicePtr drive = statisticsDrive(caching,
                                            {{"ATTR_NAME_READ_CACHE_HITS", "99"}, {"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "1<2"},
                                             {"ATTR_NAME_READ_CACHE_HIT_RATE", "49.5"}, {"ATTR_NAME_WRITE_CACHE_HITS", "5"},
                                             {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "49.4999"}},
                                            tree.array);
    EXPECT_EQ(Rows({{"ATTR_NAME_READ_CACHE_HITS", "99"},
                    {"ATTR_NAME_READ_CACHE_MISSES_TOTAL", "1&lt;2"},
                    {"ATTR_NAME_READ_CACHE_HIT_RATE", "50%"},
                    {"ATTR_NAME_WRITE_CACHE_HITS", "5"},
                    {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "49%"}}),
              section(page(drive), "STR_CACHORA_STATS"));
    SAL::DetailSection rows("S", SAL::DetailRows());
    // The rate rows do not depend on good data. A rate that is not a number becomes 0%, and a rate
    // missing from the answer becomes a plain 0 without the percent sign.
    EXPECT_TRUE(SAL::__PublishCachoraStatistics(statisticsDrive(caching, {{"ATTR_NAME_READ_CACHE_HIT_RATE", "fast"}}, tree.array), rows));
    EXPECT_EQ(Rows({{"ATTR_NAME_READ_CACHE_HIT_RATE", "0%"}, {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "0"}}), rowsOf(rows));
    SAL::DetailSection none("S", SAL::DetailRows());
    // A drive without the statistics read makes the function return false and leave the rows
    // untouched. That result is what keeps the statistics section off the page in the check below.
    EXPECT_FALSE(SAL::__PublishCachoraStatistics(tree.drive(caching), none));
    EXPECT_EQ(Rows(), rowsOf(none));
    EXPECT_EQ(std::vector<std::string>({"L0", CACHORA_DETAILS, "STR_DEVICE_PATH", "STR_LESS_INFO"}), titles(page(tree.drive(caching))))
        << "no statistics section without the read";
}

TEST_F(LogicalDrivePage, AccelerationSection) {
    Tree tree(Attributes{{"ATTR_NAME_CACHE_STATUS", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}});
    const Attributes data = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"}};
    // Every call makes a new data drive from the common type plus the given attributes, so no
    // accelerator setting carries over from one check to the next.
    auto acceleration = [&](const Attributes& extra) {
        Attributes attributes = data;
        attributes.insert(attributes.end(), extra.begin(), extra.end());
        return section(page(tree.drive(attributes)), "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR");
    };
    const std::string SHORT = "STR_LOGICAL_DRIVE_ACCELERATOR_SHORT";
    const char* CONTROLLER_CACHE = "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE";
    // The drive has no array accelerator attribute, so the second row repeats the accelerator
    // value itself, even though the controller reports a cache status.
    EXPECT_EQ(Rows({{SHORT, "STR_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE_SHORT"}, {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", CONTROLLER_CACHE}}),
              acceleration({{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", CONTROLLER_CACHE}}));
    // Once the drive has an array accelerator attribute, that row replaces the plain accelerator
    // row. Its value comes from the controller: the drive says enabled, but the cache is
    // temporarily disabled, and the latter is shown.
    EXPECT_EQ(Rows({{SHORT, "STR_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE_SHORT"},
                    {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_CACHE_STATUS_TEMPORARILY_DISABLED"}}),
              acceleration({{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", CONTROLLER_CACHE},
                            {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"}}));
    EXPECT_EQ(Rows({{SHORT, "STR_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS_SHORT"}}),
              acceleration({{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS"}}));
    // An accelerator value the page does not know gives no rows, not even the short one.
    EXPECT_EQ(Rows(), acceleration({{"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_OTHER"}}));

    Tree ssd;
    // The caching drive sits in an array of its own, so the data drive can find it just by
    // searching beyond its own array, under the same controller.
    const DevicePtr cachingDrive =
        statisticsDrive({{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"}, {"ATTR_NAME_DRIVE_NUMBER", "3"},
                         {"ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"}, {"ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB", "256"},
                         {"ATTR_NAME_VOLUME_SIZE_KB", "1048576"}},
                        {{"ATTR_NAME_READ_CACHE_HIT_RATE", "49.5"}}, make(Types::ARRAY, {}, ssd.controller));
    // The cache LUN has a leading blank and must still match drive number 3. It has to stay the
    // last entry, because the copy made further down changes it through back().
    const Attributes cached = {{"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                               {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE"},
                               {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                               {"ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT", "10"},
                               {"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
                               {"ATTR_NAME_CACHE_LUN", " 3"}};
    // The rows come from three places: policy and flush progress from the data drive, RAID level,
    // line size and volume size from the caching drive, and the hit rates from its statistics
    // read. The read returns no write rate, so that row shows a plain 0.
    EXPECT_EQ(Rows({{SHORT, "STR_LOGICAL_DRIVE_ACCELERATOR_SSD_CACHE_SHORT"},
                    {"ATTR_NAME_CACHE_WRITE_POLICY", "ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACK"},
                    {"ATTR_NAME_CACHE_FLUSH_PROGRESS_PERCENT", "10"},
                    {"STR_CACHORA_RAID", "ATTR_VALUE_RAID_1"},
                    {"ATTR_NAME_SSD_CACHING_CACHE_LINE_SIZE_KB", "STR_KIB|256"},
                    {"ATTR_NAME_CACHE_LUN_SIZE", "1.00 GiB (1.07 GB)"},
                    {"ATTR_NAME_READ_CACHE_HIT_RATE", "50%"},
                    {"ATTR_NAME_WRITE_CACHE_HIT_RATE", "0"}}),
              section(page(ssd.drive(cached)), "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR"));
    Attributes lost = cached;
    lost.back().second = "7";
    // With no caching drive to be found, what remains is the short text, the write policy and the
    // flush progress, the three rows the data drive supplies itself.
    EXPECT_EQ(3u, section(page(ssd.drive(lost)), "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR").size()) << "no caching drive numbered 7";
    EXPECT_EQ(std::vector<std::string>({"L0", CACHORA_DETAILS, "STR_CACHORA_STATS", "STR_MIRROR_GROUPS", "STR_DEVICE_PATH", "STR_LESS_INFO"}),
              titles(page(cachingDrive)))
        << "a caching drive's own statistics before its groups";
}

TEST_F(LogicalDrivePage, GroupSectionsListTheirDrives) {
    Tree tree;
    const DevicePtr drive = tree.drive({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_10"}});
    const DevicePtr d1 = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D1"}});
    const DevicePtr d2 = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D2"}});
    const DevicePtr d3 = make(Types::PHYSICAL_DRIVE, {{"ATTR_NAME_SERIAL_NUMBER", "D3"}});
    const DevicePtr first = make("ATTR_VALUE_TYPE_MIRROR_GROUP", {}, drive);
    // An association can hold devices of other types. The array in front must be skipped, so the
    // group label still lands on D1, the first physical drive.
    associate(first, "ASSOCIATION_DATA_DRIVE", {make(Types::ARRAY), d1, d2});
    // This group has no drives and produces no row, but it is counted, which is why the next group
    // is labelled 3 and not 2.
    make("ATTR_VALUE_TYPE_MIRROR_GROUP", {}, drive);
    const DevicePtr third = make("ATTR_VALUE_TYPE_MIRROR_GROUP", {}, drive);
    associate(third, "ASSOCIATION_DATA_DRIVE", {d3});
    const std::string label = "STR_PDRIVE_LABEL_WITH_SN|0 GB||||||";
    // The group label stands in the row of its first drive, and the following drives have an empty
    // key. The drives have a serial number and nothing else, so the other parts of their label are
    // blank and the size reads 0 GB.
    EXPECT_EQ(Rows({{"STR_MIRROR_GROUP_ASSIGNMENT_LABEL|1", label + "D1"}, {"", label + "D2"},
                    {"STR_MIRROR_GROUP_ASSIGNMENT_LABEL|3", label + "D3"}}),
              section(page(drive), "STR_MIRROR_GROUPS"));
    // Neither of these levels is split into groups, so no group title may appear, not even one
    // without rows.
    for (const char* raid : {"ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_0"})
        for (const std::string& title : titles(page(tree.drive({{"ATTR_NAME_RAID", raid}}))))
            EXPECT_TRUE(title != "STR_PARITY_GROUPS" && title != "STR_MIRROR_GROUPS") << raid;
    SAL::DetailSection other("S", SAL::DetailRows());
    // Calling the list function directly must give the rows the page shows, which ties the RAID 10
    // page to mirror groups and to this name argument.
    SAL::_DisplayChildPGList("ATTR_VALUE_TYPE_MIRROR_GROUP", "GUI_NAME_MG", drive, other);
    EXPECT_EQ(section(page(drive), "STR_MIRROR_GROUPS"), rowsOf(other));
}

TEST_F(LogicalDrivePage, WithoutArrayOrArrayController) {
    // A drive with no parent, given those attributes whose rows would normally look up the array
    // or the controller.
    const DevicePtr orphan = make(Types::LOGICAL_DRIVE, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_DRIVE_IMPROPERLY_CONNECTED"},
                                                          {"ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA"},
                                                          {"ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR", "ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_CONTROLLER_CACHE"},
                                                          {"ATTR_NAME_ARRAY_ACCELERATOR", "ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED"},
                                                          {"ATTR_NAME_VOLUME_UNIQUE_IDENTIFIER", "VOL1"}});
    const SAL::DetailPage alone = page(orphan);
    EXPECT_FALSE(hasKey(section(alone, DETAILS), "ATTR_NAME_STATUS")) << "the improperly connected row needs the array";
    EXPECT_EQ(Rows(), section(alone, "STR_DEVICE_PATH"));
    // The short text depends on the drive alone and remains. The array accelerator row takes its
    // value from the controller, so without one it is left out.
    EXPECT_EQ(1u, section(alone, "ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR").size());

    // The array hangs below an HBA instead of an array controller. The path then starts with the
    // array, because an adapter of this type gets no controller row.
    const DevicePtr adapter = make(Types::HBA, {}, DetailPageFixture::root());
    const DevicePtr array = make(Types::ARRAY, {{"ATTR_NAME_ARRAY_LABEL", "H"}}, adapter);
    const DevicePtr drive = make(Types::LOGICAL_DRIVE, {}, array);
    EXPECT_EQ(Rows({{"STR_ARRAY_NAME_SHORT|H|1|" + id(array), ""}}), section(page(drive), "STR_DEVICE_PATH"));
}

} // namespace
