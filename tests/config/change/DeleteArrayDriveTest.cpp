/*
 * Checks, on trees built by hand, when the array drive deletion is available and which choices it
 * offers. The filter looks at the data drive association of the array and refuses when that is
 * absent or empty. The capability tree holds one class whose children are the data drives, with
 * those of zero total blocks marked as default and current.
 */
#include <gtest/gtest.h>

#include "config/change/WriteDeleteArrayDrive.h"
#include "storage/discovery/DiscoveryNames.h"
#include "tests/config/FilterTrees.h"

namespace {

namespace AR = Interface::StorageMod::Array;
namespace PD = Interface::StorageMod::PhysicalDrive;
namespace CAP = Interface::ZELTMod::Capability;

const char kOk[] = "ATTR_VALUE_STATUS_OK";

TEST(DeleteArrayDriveFilter, AnArrayWithoutDataDrivesIsRefused) {
    FilterTrees::Tree tree;
    Schema::DevicePtr drive = tree.drive(0, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{"ATTR_NAME_STATUS", kOk}});
    // Built with drive number 0 just like the linked array below, but without an association; the
    // different verdicts show that the association decides, not the number list.
    Schema::DevicePtr bare = tree.array(0, {0});
    Schema::DevicePtr empty = tree.array(1, {});
    FilterTrees::Tree::associate(empty, AR::ASSOCIATION_DATA_DRIVE, {});
    Schema::DevicePtr linked = tree.array(2, {0});
    FilterTrees::Tree::associate(linked, AR::ASSOCIATION_DATA_DRIVE, {drive});
    const FilterTrees::Expected refused = {Interface::ZELTMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE,
                                           "No physical drives found", ""};
    Operations::WriteDeleteArrayDrive op;
    FilterTrees::expectVerdict(op.pFilter()->apply(bare), refused, "no association");
    FilterTrees::expectVerdict(op.pFilter()->apply(empty), refused, "empty association");
    // A null reason with empty texts stands for an array the filter accepts.
    FilterTrees::expectVerdict(op.pFilter()->apply(linked), {nullptr, "", ""}, "one data drive");
}

TEST(DeleteArrayDriveCapability, OffersEveryDataDriveAndMarksThoseWithoutCapacity) {
    FilterTrees::Tree tree;
    // Indexed by drive number: drives 1 and 3 have no capacity, drives 0 and 2 do.
    const char* const blocks[] = {"1000", "0", "2000", "0"};
    std::vector<Schema::DevicePtr> drives;
    for (unsigned short n = 0; n < 4; ++n)
        drives.push_back(tree.drive(n, Schema::PhysicalDrive::DRIVE_TYPE_DATA, {{PD::ATTR_NAME_TOTAL_BLOCKS, blocks[n]}}));
    Schema::DevicePtr array = tree.array(0, {0, 1, 2, 3});
    FilterTrees::Tree::associate(array, AR::ASSOCIATION_DATA_DRIVE, {drives[0], drives[1], drives[2], drives[3]});
    Common::shared_ptr<Core::Capability> root = Operations::WriteDeleteArrayDrive().getCapabilityPtr(array);
    // The class is dereferenced next, so a root without children has to stop the test here.
    ASSERT_EQ(1, std::distance(root->beginChild(), root->endChild()));
    Common::shared_ptr<Core::Capability> cls = *root->beginChild();
    // The maximum follows the number of data drives, four here, and at least one must be chosen.
    EXPECT_EQ("4", cls->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM));
    EXPECT_EQ("1", cls->getValueFor(CAP::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM));
    EXPECT_EQ(CAP::ATTR_VALUE_CARDINALITY_MULTIPLE, cls->getValueFor(CAP::ATTR_NAME_CARDINALITY));
    // Flattens each child to its id plus a word for each marker attribute present. Only presence
    // is tested, not the value.
    std::vector<std::string> offered;
    for (auto i = cls->beginChild(); i != cls->endChild(); ++i)
        offered.push_back((*i)->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID) +
                          ((*i)->hasAttribute(CAP::ATTR_NAME_DEFAULT_VALUE) ? " default" : "") +
                          ((*i)->hasAttribute(CAP::ATTR_NAME_CURRENT_VALUE) ? " current" : ""));
    // All four drives are offered in association order; the zero block counts of drives 1 and 3
    // give them both markers, and 1000 and 2000 leave drives 0 and 2 with none.
    EXPECT_EQ(std::vector<std::string>({"AC:T,PD:0", "AC:T,PD:1 default current", "AC:T,PD:2", "AC:T,PD:3 default current"}), offered);
}

} // namespace
