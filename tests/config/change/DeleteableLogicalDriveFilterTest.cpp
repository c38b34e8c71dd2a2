/*
 * Checks the verdict of FilterDeleteableLogicalDrive on small device trees that the tests build
 * themselves. A DeletionTree starts with attributes that let logical drive 1 be deleted, and a
 * test then overrides or clears the ones it is about. The filter is given just the drive, so what
 * it needs from the array or the controller has to be in the tree before it is applied. One test
 * compares the reason and its two texts row by row; the other looks at the reason alone.
 */
#include <gtest/gtest.h>

#include "config/change/WriteDeleteLogicalDrive.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;

const char kOk[] = "ATTR_VALUE_STATUS_OK";
const char kLast[] = "ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE";

// A controller with SSD caching on or off, one array whose last deletable
// logical drive is 1, and logical drive 1 with the settings of the case.
struct DeletionTree {
    FilterTrees::Tree tree;
    Schema::DevicePtr array;
    Schema::DevicePtr drive;

    // Base values go in before the settings of the case, level by level, so that a case can
    // replace one of them: noCaching turns the caching value set here from TRUE to FALSE. Empty
    // settings leave the base as it is.
    DeletionTree(const Settings& controller, const Settings& arraySettings, const Settings& driveSettings) {
        FilterTrees::apply(tree.controller, {{"ATTR_NAME_STATUS", kOk}, {"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_TRUE"}});
        FilterTrees::apply(tree.controller, controller);
        tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{"ATTR_NAME_STATUS", kOk}});
        array = tree.array(0, {0});
        FilterTrees::apply(array, {{kLast, "1"}, {"ATTR_NAME_STATUS", kOk}});
        FilterTrees::apply(array, arraySettings);
        drive = tree.logicalDrive(array, {{"ATTR_NAME_DRIVE_NUMBER", "1"}, {"ATTR_NAME_STATUS", kOk}});
        FilterTrees::apply(drive, driveSettings);
    }
};

TEST(DeleteableLogicalDriveFilter, RefusalsOfTheLastDrive) {
    struct Case {
        const char* name;
        Settings controller, array, drive;
        FilterTrees::Expected expected;
    };
    const Settings noCaching = {{"ATTR_NAME_SSD_CACHING_ENABLED", "ATTR_VALUE_SSD_CACHING_ENABLED_FALSE"}};
    // The first row is the unchanged base tree and expects no reason. The third row sets both the
    // caching association and a bad status without SSD caching; it expects the status reason,
    // which fixes the order in which the two refusals are judged.
    const Case cases[] = {
        {"last drive", {}, {}, {}, {nullptr, "", ""}},
        {"caching volume without SSD caching",
         noCaching,
         {},
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"}},
         {"ATTR_VALUE_UNAVAILABLE_REASON_HAS_UNSUPPORTED_SSD_CACHING",
          "This volume is using SSD Caching, but the controller reports it does not support SSD Caching", "Use Clear Configuration"}},
        {"not yet available without SSD caching",
         noCaching,
         {},
         {{"ATTR_NAME_CACHING_ASSOCIATION", "ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN"},
          {"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_YET_AVAILABLE"}},
         {"ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK",
          "The FW does not allow deleting a volume with status 'Not Yet Available'", "Use Clear Configuration"}},
        {"not configured", {}, {}, {{"ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_NOT_CONFIGURED"}},
         {"ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED", "", ""}},
        {"not in the last of several cache arrays",
         {{"ATTR_NAME_CACHE_ARRAY_COUNT_ERROR", "1"}},
         {{"ATTR_NAME_ARRAY_LABEL", "A"}},
         {},
         {"ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_ARRAY",
          "There is more than one cache array, and this logical volume is not in the last one", "Find the last cache array and delete it"}},
    };
    // A new tree for each row keeps the settings of one case out of the next.
    for (const Case& c : cases) {
        DeletionTree t(c.controller, c.array, c.drive);
        FilterTrees::expectVerdict(FilterDeleteableLogicalDrive().apply(t.drive), c.expected, c.name);
    }
}

TEST(DeleteableLogicalDriveFilter, WithoutTheLastDeletableNumberTheReasonIsUnknown) {
    DeletionTree noLast({}, {}, {});
    noLast.array->Clear(kLast);
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN", FilterTrees::reasonOf(FilterDeleteableLogicalDrive().apply(noLast.drive)));
    // A second tree, because the first has already lost the array's number; here the array still
    // says 1 and just the drive's own number is gone.
    DeletionTree noNumber({}, {}, {});
    noNumber.drive->Clear("ATTR_NAME_DRIVE_NUMBER");
    EXPECT_EQ("ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN", FilterTrees::reasonOf(FilterDeleteableLogicalDrive().apply(noNumber.drive)));
}

} // namespace
