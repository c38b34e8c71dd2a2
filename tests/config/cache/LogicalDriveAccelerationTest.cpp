/*
 * Checks when an operation that switches an SSD array's acceleration mode is available, and which
 * choices it then offers. Cases run on a small tree of one controller, one array, one physical
 * drive and one logical drive. A baseline that the filter accepts is applied first and the
 * settings of a case go on top, so a case lists only what differs. The first two tests read the
 * filter's verdict on the array; the last flattens the capability tree into lines of text and
 * compares those.
 */
#include <gtest/gtest.h>

#include "config/ConfigModNames.h"
#include "config/create/CreateNames.h"
#include "config/cache/WriteManageLogicalDriveAcceleration.h"
#include "core/CapabilityFinder.h"
#include "storage/discovery/DiscoveryNames.h"
#include "storage/operations/logical/ReaderNames.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace AC = Interface::StorageMod::ArrayController;
namespace AR = Interface::StorageMod::Array;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace R = Interface::ConfigMod::UnavailableOperationReason;
namespace ZR = Interface::ZELTMod::UnavailableOperationReason;
namespace CAP = Interface::ZELTMod::Capability;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

// Written as a literal because the controller, array, physical drive and logical drive settings
// all share it.
const char kOk[] = "ATTR_VALUE_STATUS_OK";

// The controller half of the accepted baseline. A case turns a feature off by giving the same
// attribute another value, which is applied later and so replaces this one.
const Settings kController = {{AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_TRUE"},
                              {AC::ATTR_NAME_IO_BYPASS_SUPPORTED, AC::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE},
                              {AC::ATTR_NAME_STATUS, kOk}};
// Array type, transformation state and acceleration mode are left unset, so the baseline also
// shows that the filter accepts an array without them.
const Settings kSsdArray = {{AR::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA_SSD"}, {AR::ATTR_NAME_STATUS, kOk}};
const Settings kDataDrive = {{LD::ATTR_NAME_LOGICAL_DRIVE_TYPE, LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA},
                             {LD::ATTR_NAME_STATUS, kOk},
                             {LD::ATTR_NAME_DRIVE_NUMBER, "0"}};

// Owns the tree and keeps handles to the two nodes that cases adjust. Each instance is built from
// scratch, so no setting carries over from one case to the next.
struct SsdTree {
    FilterTrees::Tree tree;
    Schema::DevicePtr array;
    Schema::DevicePtr logicalDrive;

    // Baseline settings must go on before the case's own, since the last value applied to an
    // attribute wins. For "hard disks" the interface is first SATA_SSD and then SAS, and the
    // filter sees SAS.
    SsdTree(const Settings& controller, const Settings& arraySettings, const Settings& drive) {
        FilterTrees::apply(tree.controller, kController);
        FilterTrees::apply(tree.controller, controller);
        tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{"ATTR_NAME_STATUS", kOk}});
        array = tree.array(0, {0});
        FilterTrees::apply(array, kSsdArray);
        FilterTrees::apply(array, arraySettings);
        logicalDrive = tree.logicalDrive(array, kDataDrive);
        FilterTrees::apply(logicalDrive, drive);
    }
    // The filter is applied to the array, not to the logical drive. Settings of the drive, such as
    // its caching association, can affect the verdict only through the array's place in the tree.
    Core::FilterReturn verdict() const { return Operations::WriteManageLogicalDriveAcceleration().pFilter()->apply(array); }
};

// Pins the order of the filter's checks as well as their results. Several cases break a later
// check too, and the expected reason or text shows that the earlier one answered. "Cached
// primary", for example, also has a failed array status but must report the primary volume.
// Reordering the checks changes what the user is told and fails here.
TEST(LogicalDriveAccelerationFilter, StepsInOrder) {
    struct Case {
        const char* name;
        Settings controller, array, drive;
        FilterTrees::Expected expected;
    };
    // An initializing array has a status other than OK as well, so its specific reason has to be
    // tested before the general status check. "Array not ok" also sets the transforming flag,
    // which puts the status check ahead of the transforming one. A null reason stands for an
    // available operation.
    const Case cases[] = {
        {"an SSD array", {}, {}, {}, {nullptr, "", ""}},
        {"cache operations off",
         {{AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"},
          {AC::ATTR_NAME_IO_BYPASS_SUPPORTED, "ATTR_VALUE_IO_BYPASS_SUPPORTED_FALSE"}},
         {},
         {},
         {ZR::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "", ""}},
        {"no I/O bypass",
         {{AC::ATTR_NAME_IO_BYPASS_SUPPORTED, "ATTR_VALUE_IO_BYPASS_SUPPORTED_FALSE"}},
         {{AR::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}},
         {},
         {ZR::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE, "IO Bypass is not supported on the controller",
          "Upgrade to FW and OS Drivers that support Dorvex"}},
        {"hard disks",
         {},
         {{AR::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SAS"}, {AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE}},
         {},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE_TO_HDD_ARRAYS, "The operation is only applicable to SSDs/NVMEs", ""}},
        {"caching array",
         {},
         {{AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_CACHE}},
         {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN}},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
          "The array is the wrong type; ATTR_NAME_ARRAY_TYPE cannot be CACHE, SET_PRIMARY, SET_BACKUP or SET_BACKUP_ORPHAN", ""}},
        {"orphaned backup",
         {},
         {{AR::ATTR_NAME_ARRAY_TYPE, AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN}},
         {},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE,
          "The array is the wrong type; ATTR_NAME_ARRAY_TYPE cannot be CACHE, SET_PRIMARY, SET_BACKUP or SET_BACKUP_ORPHAN", ""}},
        {"cached primary",
         {},
         {{AR::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}},
         {{LD::ATTR_NAME_CACHING_ASSOCIATION, LD::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN}},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE, "Cannot enable DORVEX on a cached primary volume", ""}},
        {"initializing",
         {},
         {{AR::ATTR_NAME_STATUS, AR::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE}},
         {},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE, "", ""}},
        {"array not ok",
         {},
         {{AR::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"}, {AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}},
         {},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK, "", ""}},
        {"transforming",
         {},
         {{AR::ATTR_NAME_IS_ARRAY_TRANSFORMING, AR::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE}},
         {},
         {R::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING, "", ""}},
    };
    for (const Case& c : cases) {
        SsdTree t(c.controller, c.array, c.drive);
        FilterTrees::expectVerdict(t.verdict(), c.expected, c.name);
    }
}

// The baseline covers SATA_SSD; these are the other interface values that must pass the same
// check, including the 4K form of NVMe.
TEST(LogicalDriveAccelerationFilter, NvmeInterfacesCountAsSsd) {
    for (const char* interface : {"ATTR_VALUE_INTERFACE_SAS_SSD", "ATTR_VALUE_INTERFACE_NVME_SSD", "ATTR_VALUE_INTERFACE_NVME_SSD_4K"}) {
        SsdTree t({}, {{AR::ATTR_NAME_INTERFACE, interface}}, {});
        EXPECT_TRUE(t.verdict()) << interface;
    }
}

// Class name: instances "value default" in order.
std::vector<std::string> outline(CapabilityPtr root) {
    // Only the classes directly under the root and their instances are walked; anything nested
    // deeper does not show in the result.
    std::vector<std::string> out;
    for (auto cls = root->beginChild(); cls != root->endChild(); ++cls) {
        // The attribute a class describes is also the key under which its instances store their
        // value, so one name serves for the line's label and for the lookups.
        const std::string name = (*cls)->getValueFor(CAP::ATTR_NAME_ATTRIBUTE_NAME);
        std::string line = name + ":";
        for (auto i = (*cls)->beginChild(); i != (*cls)->endChild(); ++i)
            line += " " + (*i)->getValueFor(name) + ((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? " default" : "") +
                    ((*i)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE) ? " current" : "");
        // Lines keep the order of the tree, so comparing outlines also checks the order of the
        // classes.
        out.push_back(line);
    }
    return out;
}

// The mode offered is the one the array is not in, and an array with no mode set counts as
// independent. Leaving acceleration also offers the array accelerator, ahead of the mode, but only
// while the controller supports cache operations.
TEST(LogicalDriveAccelerationCapability, OffersTheOtherModeAndTheCacheOnTheWayBack) {
    struct Case {
        const char* name;
        Settings controller, array;
        std::vector<std::string> expected;
    };
    // Held as strings so that the expected lines can be joined with +, which does not work on two
    // character pointers.
    const std::string mode = AR::ATTR_NAME_ACCELERATION_MODE;
    const std::string cache = LD::ATTR_NAME_ARRAY_ACCELERATOR;
    const Case cases[] = {
        {"independent", {}, {}, {mode + ": ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH default"}},
        {"accelerated",
         {},
         {{AR::ATTR_NAME_ACCELERATION_MODE, AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH}},
         {cache + ": ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED default ATTR_VALUE_ARRAY_ACCELERATOR_DISABLED",
          mode + ": ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT default"}},
        {"accelerated without cache operations",
         {{AC::ATTR_NAME_CACHE_OPERATIONS_SUPPORTED, "ATTR_VALUE_CACHE_OPERATIONS_SUPPORTED_FALSE"}},
         {{AR::ATTR_NAME_ACCELERATION_MODE, AR::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH}},
         {mode + ": ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT default"}},
    };
    for (const Case& c : cases) {
        SsdTree t(c.controller, c.array, {});
        // Choices are taken straight from the operation without asking its filter, so this
        // compares only the tree that is built.
        EXPECT_EQ(c.expected, outline(Operations::WriteManageLogicalDriveAcceleration().getCapabilityPtr(t.array))) << c.name;
    }
}

} // namespace
