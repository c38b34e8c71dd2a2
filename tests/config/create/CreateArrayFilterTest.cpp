// The create-array filter's checks in their order, on hand-built trees.

#include <gtest/gtest.h>

#include "config/create/CreateArrayFilters.h"
#include "config/TransformationNames.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace SR = Interface::StorageMod::UnavailableOperationReason;

const Settings HEALTHY = {{AC::ATTR_NAME_STATUS, AC::ATTR_VALUE_STATUS_OK}};
const Settings UNASSIGNED_OK = {{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_OK}};
const char* const BOOT_SUPPORTED = "ATTR_VALUE_BOOT_CONNECTOR_SUPPORTED_TRUE";
const char* const ON_BOOT = PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE;
const char* const OFF_BOOT = PD::ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE;

struct Case {
    const char* what;
    Settings controller;
    std::vector<Settings> drives; // unassigned drives
    bool bootConnectorArray;
    const char* reason; // nullptr: available
};

Settings with(Settings base, const Settings& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

TEST(FilterCreateArray, ChecksInOrder) {
    const Settings encryptionLocked = {{AC::ATTR_NAME_ENCRYPTION_ENABLED, AC::ATTR_VALUE_ENCRYPTION_ENABLED_TRUE},
                                       {AC::ATTR_NAME_ENCRYPTION_VOLUME_CREATION_ENABLED,
                                        AC::ATTR_VALUE_ENCRYPTION_VOLUME_CREATION_ENABLED_FALSE}};
    const Case cases[] = {
        {"healthy controller with an unassigned drive", HEALTHY, {UNASSIGNED_OK}, false, nullptr},
        {"abnormal logical drive first of all",
         {{AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE, "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE"},
          {AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}},
         {UNASSIGNED_OK},
         false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_HAS_ABNORMAL_STATE},
        {"boot-connector array without support, before HBA mode",
         {{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}},
         {UNASSIGNED_OK},
         true,
         R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED},
        {"HBA mode stops before encryption and status",
         with(encryptionLocked, {{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}}),
         {UNASSIGNED_OK},
         false,
         SR::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
        {"HBA mode enabled while the mode is still RAID",
         with(HEALTHY, {{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_DRAVIN},
                        {AC::ATTR_NAME_HBA_MODE_ENABLED, AC::ATTR_VALUE_HBA_MODE_ENABLED_TRUE}}),
         {UNASSIGNED_OK},
         false,
         SR::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
        {"mixed mode alone is not refused",
         with(HEALTHY, {{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_MIXED}}),
         {UNASSIGNED_OK},
         false,
         nullptr},
        {"mismatched ports of a working drive with mixed-mode support",
         with(HEALTHY, {{AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE}}),
         {with(UNASSIGNED_OK, {{PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}})},
         false,
         SR::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_HAS_MISMATCHED_PORTS},
        {"a ports-match value neither true nor false is no mismatch",
         with(HEALTHY, {{AC::ATTR_NAME_HBA_MIXED_MODE_SUPPORTED, AC::ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE}}),
         {with(UNASSIGNED_OK, {{PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_UNKNOWN"}})},
         false,
         nullptr},
        {"mismatched ports without mixed-mode support",
         HEALTHY,
         {with(UNASSIGNED_OK, {{PD::ATTR_NAME_DRIVE_PORTS_MATCH, "ATTR_VALUE_DRIVE_PORTS_MATCH_FALSE"}})},
         false,
         nullptr},
        {"encryption lockout comes before the controller status",
         with(encryptionLocked, {{AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}),
         {UNASSIGNED_OK},
         false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT},
        {"controller status not OK", {{AC::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}}, {UNASSIGNED_OK}, false,
         SR::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"activation only pending initiation still refuses",
         with(HEALTHY, {{AC::ATTR_NAME_OFA_STATUS, AC::ATTR_VALUE_OFA_STATUS_INITIATE_PENDING}}),
         {UNASSIGNED_OK},
         false,
         SR::ATTR_VALUE_UNAVAILABLE_REASON_OFA_ACTIVE},
        {"no unassigned drive", HEALTHY, {}, false, R::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"failed unassigned drive only", HEALTHY, {{{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_FAILED}}}, false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"predictive failure counts while predictive spare rebuild is off",
         HEALTHY,
         {{{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}}},
         false,
         nullptr},
        {"predictive failure does not count while predictive spare rebuild is on",
         with(HEALTHY, {{AC::ATTR_NAME_PREDICTIVE_SPARE_REBUILD, AC::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED}}),
         {{{PD::ATTR_NAME_STATUS, PD::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}}},
         false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"drives all on the boot connector allow a boot-connector array",
         with(HEALTHY, {{AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED, BOOT_SUPPORTED}}),
         {with(UNASSIGNED_OK, {{PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, ON_BOOT}})},
         true,
         nullptr},
        {"drives all on the boot connector refuse an ordinary array",
         with(HEALTHY, {{AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED, BOOT_SUPPORTED}}),
         {with(UNASSIGNED_OK, {{PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, ON_BOOT}})},
         false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"drives off the boot connector refuse a boot-connector array",
         with(HEALTHY, {{AC::ATTR_NAME_BOOT_CONNECTOR_SUPPORTED, BOOT_SUPPORTED}}),
         {with(UNASSIGNED_OK, {{PD::ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR, OFF_BOOT}})},
         true,
         R::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE},
        {"the controller's own configuration lockout, last",
         with(HEALTHY, {{AC::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, AC::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE}}),
         {UNASSIGNED_OK},
         false,
         R::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree;
        FilterTrees::apply(tree.controller, c.controller);
        unsigned short number = 0;
        for (const Settings& drive : c.drives)
            tree.drive(number++, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, drive);
        Core::FilterReturn verdict = FilterCreateArray(c.bootConnectorArray).apply(tree.controller);
        EXPECT_EQ(c.reason == nullptr, static_cast<bool>(verdict)) << c.what;
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.what;
    }
}

TEST(FilterCreateArray, TakesOverTheSubFilterVerdictWhole) {
    FilterTrees::Tree tree;
    FilterTrees::apply(tree.controller, {{AC::ATTR_NAME_CONTROLLER_MODE, AC::ATTR_VALUE_CONTROLLER_MODE_HBA}});
    Core::FilterReturn verdict = FilterCreateArray().apply(tree.controller);
    EXPECT_EQ("Controller is in HBA mode, or scheduled to be in HBA mode after the next reboot", FilterTrees::commentOf(verdict));

    FilterTrees::Tree abnormal;
    FilterTrees::apply(abnormal.controller,
                       {{AC::ATTR_NAME_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE, "ATTR_VALUE_HAS_LOGICAL_DRIVE_WITH_ABNORMAL_STATE_TRUE"}});
    Schema::DevicePtr array = abnormal.array(0, {1});
    verdict = FilterCreateArray().apply(array);
    EXPECT_EQ("A logical drive has an abnormal state - normally caused by an incorrect failed drive replacement.",
              FilterTrees::commentOf(verdict));
    EXPECT_EQ("Remove the incorrectly replaced drive", FilterTrees::adviceOf(verdict));
}

TEST(FilterCreateArray, OneUnitLimitForArraysAndLogicalDrives) {
    struct Case {
        unsigned short limit;
        unsigned int arrays;
        unsigned int logicalDrivesOnFirst;
        const char* reason;
    } cases[] = {
        {64, 64, 0, R::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED},
        {64, 10, 64, R::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED},
        {64, 10, 63, nullptr},
        {0, 0, 0, R::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED},
    };
    for (const Case& c : cases) {
        FilterTrees::Tree tree(c.limit);
        FilterTrees::apply(tree.controller, HEALTHY);
        tree.drive(100, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED, UNASSIGNED_OK);
        for (unsigned int a = 0; a < c.arrays; ++a) {
            Schema::DevicePtr array = tree.array(static_cast<unsigned short>(a), {a});
            for (unsigned int l = 0; a == 0 && l < c.logicalDrivesOnFirst; ++l)
                tree.logicalDrive(array, {});
        }
        Core::FilterReturn verdict = FilterCreateArray().apply(tree.controller);
        EXPECT_EQ(c.reason ? c.reason : "", FilterTrees::reasonOf(verdict)) << c.arrays << "/" << c.logicalDrivesOnFirst;
    }
}

TEST(FilterCreateArray, DeviceWithoutControllerIsNotSupported) {
    SchemaTrees::Tree tree;
    Schema::DevicePtr hba = tree.add(Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA, "HBA");
    Schema::DevicePtr drive = tree.add(PD::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD", hba);
    EXPECT_EQ(R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED, FilterTrees::reasonOf(FilterCreateArray().apply(drive)));
}

} // namespace
