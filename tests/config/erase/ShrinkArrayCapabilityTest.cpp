// The shrink types and drive counts offered for an array, and the request
// checks, on hand-built trees.

#include <gtest/gtest.h>

#include <string>

#include "config/erase/ArrayRepairNames.h"
#include "config/erase/WriteShrinkArray.h"
#include "tests/config/FilterTrees.h"

namespace {

using FilterTrees::Settings;
namespace LD = Interface::StorageMod::LogicalDrive;
namespace SA = Interface::StorageMod::Array;
namespace SAC = Interface::StorageMod::ArrayController;
namespace CA = Interface::ConfigMod::Array;
namespace CAP = Interface::ZELTMod::Capability;
namespace Generic = Interface::ZELTMod::UnavailableOperationReason;
namespace Status = Interface::ZELTMod::OperationReturn;
namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;
typedef Common::shared_ptr<Core::Capability> CapabilityPtr;

struct ShrinkTree {
    FilterTrees::Tree tree;
    Schema::DevicePtr array;

    // An array of n drives of 1,000,000 blocks with one logical drive and,
    // when spare is not negative, that drive as a spare of 1,000 blocks.
    ShrinkTree(unsigned int n, const Settings& logicalDrive, bool mpg, int spare = -1) {
        array = tree.array(0, {});
        Schema::Array& a = static_cast<Schema::Array&>(*array);
        PhysicalDriveMap data = tree.map({});
        Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(SA::ASSOCIATION_DATA_DRIVE));
        for (unsigned int i = 0; i < n; ++i) {
            data.set(i);
            link->receive(tree.drive(static_cast<unsigned short>(i), Schema::PhysicalDrive::DRIVE_TYPE_DATA,
                                     {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, uid(i).c_str()}}));
        }
        array->receive(link);
        tree.drive(99, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, uid(99).c_str()}});
        a.AddLogicalDriveNumber(0);
        PhysicalDriveMap spares = tree.map({});
        if (spare >= 0) {
            tree.drive(static_cast<unsigned short>(spare), Schema::PhysicalDrive::DRIVE_TYPE_SPARE,
                       {{Interface::StorageMod::PhysicalDrive::ATTR_NAME_TOTAL_BLOCKS, "1000"}});
            spares.set(static_cast<unsigned int>(spare));
        }
        rebuild(data, spares);
        FilterTrees::apply(array, {{SA::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000000"},
                                   {SA::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "0"}});
        if (mpg)
            FilterTrees::apply(tree.controller, {{SAC::ATTR_NAME_MPG_SUPPORTED, SAC::ATTR_VALUE_MPG_SUPPORTED_TRUE}});
        tree.logicalDrive(array, logicalDrive);
    }
    static std::string uid(unsigned int i) { return "PD-UID-" + std::to_string(i); }

    // The array's data-drive map is fixed at construction: a new array in
    // its place carries the map.
    void rebuild(const PhysicalDriveMap& data, const PhysicalDriveMap& spares) {
        Schema::Array& old = static_cast<Schema::Array&>(*array);
        const BMICDevice& access = dynamic_cast<const BMICDevice&>(*tree.controller);
        PhysicalDriveMap none(access);
        LogicalDriveMap lds(access);
        lds.merge(old.logicalDriveMap());
        Schema::DevicePtr fresh(new Schema::Array(0, lds, data, none, spares, none, none, Schema::Array::LogicalDriveDetailsList(),
                                                  Schema::Array::SPARE_TYPE_DEDICATED, false));
        fresh->receive(old.getAssociation(SA::ASSOCIATION_DATA_DRIVE));
        tree.controller->receive(fresh);
        array = fresh;
    }
};

Settings level(const char* raid, const char* groups, const char* total) {
    return {{LD::ATTR_NAME_RAID, raid}, {LD::ATTR_NAME_PARITY_GROUP_COUNT, groups}, {LD::ATTR_NAME_USEABLE_BLOCKS, total},
            {LD::ATTR_NAME_TOTAL_BLOCKS, total}, {LD::ATTR_NAME_STRIPE_SIZE_KB, "64"}};
}

// "type:min/max/step" per offered type, or the root's reason.
std::string offered(const CapabilityPtr& root) {
    if (root->size() == 0)
        return root->getValueFor(Generic::ATTR_NAME_UNAVAILABLE_REASON);
    std::string out;
    const CapabilityPtr types = *root->beginChild();
    for (auto t = types->beginChild(); t != types->endChild(); ++t) {
        const CapabilityPtr drives = *(*t)->beginChild();
        out += (out.empty() ? "" : " ") + (*t)->getValueFor(CA::ATTR_NAME_SHRINK_TYPE) +
               std::string((*t)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? "*" : "") + ":" +
               drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM) + "/" +
               drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM) + "/" +
               drives->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_INCREMENT) + "x" + std::to_string(drives->size());
    }
    return out;
}

TEST(ShrinkArrayCapability, OfferedTypesAndCounts) {
    const std::string original = CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL;
    const std::string groups = CA::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS;
    const struct Case {
        const char* what;
        unsigned int drives;
        Settings logicalDrive;
        bool mpg;
        std::string expected;
    } cases[] = {
        {"RAID 5 of 3 keeps all three", 3, level(LD::ATTR_VALUE_RAID_5, "", "100000"), true,
         std::string(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED)},
        {"RAID 10 of 4 whose data fits on 2", 4, level(LD::ATTR_VALUE_RAID_10, "", "400000"), false, original + "*:2/2/2x4"},
        {"RAID 10 of 4 whose data needs all 4", 4, level(LD::ATTR_VALUE_RAID_10, "", "1800000"), false, std::string(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED)},
        {"RAID 50 of 12 in 3 groups with MPG", 12, level(LD::ATTR_VALUE_RAID_50, "3", "600000"), true,
         original + "*:3/3/3x12 " + groups + ":4/4/4x12"},
        {"the same without MPG", 12, level(LD::ATTR_VALUE_RAID_50, "3", "600000"), false, original + "*:3/3/3x12"},
        {"RAID 50 in 2 groups never removes a group", 8, level(LD::ATTR_VALUE_RAID_50, "2", "300000"), true,
         original + "*:2/2/2x8"},
        {"a level outside the rules", 4, level("ATTR_VALUE_RAID_UNKNOWN", "", "1000"), true, std::string(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED)},
    };
    for (const Case& c : cases) {
        ShrinkTree t(c.drives, c.logicalDrive, c.mpg);
        Operations::WriteShrinkArray shrink;
        EXPECT_EQ(c.expected, offered(shrink.getCapabilityPtr(t.array))) << c.what;
    }
}

TEST(ShrinkArrayCapability, RequestChecksBeforeAnythingIsSent) {
    const struct Case {
        const char* what;
        std::vector<std::string> removed;
        const char* type;
        const char* status;
        const char* reason;
    } cases[] = {
        {"no shrink type", {ShrinkTree::uid(3)}, nullptr, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ""},
        {"one drive is not a multiple of the step", {ShrinkTree::uid(3)}, CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL,
         Status::ATTR_VALUE_STATUS_FAILURE, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"four drives leave none", {ShrinkTree::uid(0), ShrinkTree::uid(1), ShrinkTree::uid(2), ShrinkTree::uid(3)},
         CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL, Status::ATTR_VALUE_STATUS_FAILURE,
         CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"a drive of no array", {"NO-SUCH-DRIVE", ShrinkTree::uid(3)}, CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL,
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
    };
    for (const Case& c : cases) {
        ShrinkTree t(4, level(LD::ATTR_VALUE_RAID_10, "", "400000"), false);
        Operations::WriteShrinkArray shrink;
        if (c.type != nullptr)
            shrink.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(CA::ATTR_NAME_SHRINK_TYPE, Core::AttributeValue(std::string(c.type)))));
        for (const std::string& id : c.removed)
            shrink.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::DeviceOperation::NamedValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id))));
        const Core::OperationReturn ret = shrink.visit(static_cast<Schema::Array&>(*t.array));
        EXPECT_EQ(c.status, ret.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.reason, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
    }
}

Core::OperationReturn shrinkOf(ShrinkTree& t, const std::vector<std::string>& removed) {
    Operations::WriteShrinkArray shrink;
    shrink.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(CA::ATTR_NAME_SHRINK_TYPE, Core::AttributeValue(std::string(CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL)))));
    for (const std::string& id : removed)
        shrink.SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::DeviceOperation::NamedValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(id))));
    return shrink.visit(static_cast<Schema::Array&>(*t.array));
}

// Every physical drive named is set in the map and counted from it, a
// number beyond the map left out; only an id that names no physical drive
// is refused.
TEST(ShrinkArrayCapability, EveryPhysicalDriveNamedIsCountedFromTheMap) {
    const struct Case {
        const char* what;
        std::vector<std::string> removed;
        const char* total;
        const char* status;
        const char* reason;
    } cases[] = {
        {"a drive outside the array counts as removed", {ShrinkTree::uid(99), ShrinkTree::uid(3)}, "2500000",
         Status::ATTR_VALUE_STATUS_FAILURE, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE},
        {"a drive beyond the map is left out", {ShrinkTree::uid(200), ShrinkTree::uid(3)}, "400000",
         Status::ATTR_VALUE_STATUS_FAILURE, CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"a device that is not a physical drive", {"CONTROLLER-UID", ShrinkTree::uid(2), ShrinkTree::uid(3)}, "400000",
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ""},
    };
    for (const Case& c : cases) {
        ShrinkTree t(4, level(LD::ATTR_VALUE_RAID_10, "", c.total), false);
        t.tree.drive(200, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED,
                     {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, ShrinkTree::uid(200).c_str()}});
        FilterTrees::apply(t.tree.controller, {{Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, "CONTROLLER-UID"}});
        const Core::OperationReturn ret = shrinkOf(t, c.removed);
        EXPECT_EQ(c.status, ret.getValueFor(Status::ATTR_NAME_STATUS)) << c.what;
        EXPECT_EQ(c.reason, ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON)) << c.what;
    }
}

// Spares too small for the drives that would remain leave the tree whatever
// the request's checks give.
TEST(ShrinkArrayCapability, ARefusedRequestStillDropsSparesTooSmallForTheRest) {
    ShrinkTree t(4, level(LD::ATTR_VALUE_RAID_10, "", "400000"), false, 50);
    const Schema::Array& array = static_cast<const Schema::Array&>(*t.array);
    ASSERT_EQ(1u, array.spareDriveList().count());
    const Core::OperationReturn ret = shrinkOf(t, {ShrinkTree::uid(3)});
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS,
              ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    EXPECT_EQ(0u, static_cast<const Schema::Array&>(*t.array).spareDriveList().count());
}

TEST(ShrinkArrayCapability, RemainingDrivesTooSmall) {
    ShrinkTree t(4, level(LD::ATTR_VALUE_RAID_0, "", "3500000"), false);
    Operations::WriteShrinkArray shrink;
    shrink.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(CA::ATTR_NAME_SHRINK_TYPE, Core::AttributeValue(std::string(CA::ATTR_VALUE_SHRINK_TYPE_ORIGINAL)))));
    shrink.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::DeviceOperation::NamedValue(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID, Core::AttributeValue(ShrinkTree::uid(3)))));
    const Core::OperationReturn ret = shrink.visit(static_cast<Schema::Array&>(*t.array));
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE,
              ret.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
}

} // namespace
