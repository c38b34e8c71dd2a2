#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/generator/ReportGenerator.h"
#include "reports/generator/ReportTopLevelControllerPredicate.h"
#include "storage/registration/StorageModOperationNames.h"
#include "tests/common/DeviceFixtures.h"

namespace {

namespace Types = DeviceFixtures::Types;
using DeviceFixtures::DevicePtr;
using DeviceFixtures::make;
namespace SM = Interface::StorageMod;
const char* const UID = Interface::ZELTMod::Device::ATTR_NAME_UNIQUE_ID;

// root: two array controllers, an adapter, a failed controller and a
// controller without an id, each with a small subtree.
struct ReportTree {
    DevicePtr root = DeviceFixtures::root();
    DevicePtr first = make(Types::CONTROLLER, {{UID, "CTRL-1"}}, root);
    DevicePtr array = make(Types::ARRAY, {}, first);
    DevicePtr logical = make(Types::LOGICAL_DRIVE, {}, array);
    DevicePtr drive = make(Types::PHYSICAL_DRIVE, {}, first);
    DevicePtr port = make(Types::PORT, {}, first);
    DevicePtr second = make(Types::CONTROLLER, {{UID, "CTRL-2"}}, root);
    DevicePtr secondDrive = make(Types::PHYSICAL_DRIVE, {}, second);
    DevicePtr enclosure = make(Types::ENCLOSURE, {}, second);
    DevicePtr sep = make(Types::SEP, {}, enclosure);
    DevicePtr adapter = make(Types::HBA, {{UID, "HBA-1"}}, root);
    DevicePtr adapterDrive = make(Types::ADAPTER_DRIVE, {}, adapter);
    DevicePtr failed = make(Types::FAILED_CONTROLLER, {{UID, "FAILED-1"}}, root);
    DevicePtr failedDrive = make(Types::PHYSICAL_DRIVE, {}, failed);
    DevicePtr nameless = make(Types::CONTROLLER, {{UID, ""}}, root);
    DevicePtr namelessDrive = make(Types::PHYSICAL_DRIVE, {}, nameless);
};

TEST(ReportDeviceCount, CountsReportedTypesOfTheSelectedTopLevelDevices) {
    ReportTree tree;
    ASSERT_EQ(tree.nameless->getValueFor(UID), "");
    VEKSDL_PRIVATE::CReportGenerator generator;
    struct Case {
        const char* selection;
        unsigned int count;
    };
    const Case cases[] = {
        {"", 14},                 // every reported device; ports and the root pass the count on
        // The id-less controller's empty id occurs in every selection: its
        // subtree counts 2 in each of the rows below.
        {"CTRL-1", 8},            // its subtree, and the adapter's, selected or not
        {"CTRL-2,FAILED-1", 10},  // a failed controller counts only when selected
        {"XCTRL-10", 8},          // an id inside a longer text still selects
        {"nothing", 4},           // the adapter and the id-less controller
    };
    for (const Case& c : cases)
        EXPECT_EQ(generator.DeviceCount(tree.root, c.selection), c.count) << c.selection;
    EXPECT_EQ(generator.DeviceCount(tree.array, "nothing"), 2u);
}

// The count is taken again and again while the tree changes: a device
// whose type or id changed, or that took another's place, counts as it is.
TEST(ReportDeviceCount, CountsTheTreeAsItIsAfterTypesIdsAndDevicesChange) {
    ReportTree tree;
    VEKSDL_PRIVATE::CReportGenerator generator;
    ASSERT_EQ(generator.DeviceCount(tree.root, ""), 14u);
    ASSERT_EQ(generator.DeviceCount(tree.root, "CTRL-1"), 8u);

    tree.port->Receive(Core::Attribute(Interface::ZELTMod::Device::ATTR_NAME_TYPE, Core::AttributeValue(std::string(Types::PHYSICAL_DRIVE))));
    EXPECT_EQ(generator.DeviceCount(tree.root, ""), 15u);
    tree.drive->Clear(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    EXPECT_EQ(generator.DeviceCount(tree.root, ""), 14u);
    tree.second->Receive(Core::Attribute(UID, Core::AttributeValue(std::string("TRL-1"))));
    EXPECT_EQ(generator.DeviceCount(tree.root, "CTRL-1"), 12u);  // "TRL-1" occurs in the selection

    // A new drive, wherever the allocator puts it, counts.
    DevicePtr added = make(Types::PHYSICAL_DRIVE, {}, tree.second);
    EXPECT_EQ(generator.DeviceCount(tree.root, ""), 15u);
}

// What the predicate's callbacks received, one word per call.
std::vector<std::string>& calls() {
    static std::vector<std::string> list;
    return list;
}
void onDiscover(DevicePtr, void*, const std::string&) { calls().push_back("discover"); }
void onTopLevel(DevicePtr, void*, const std::string&) { calls().push_back("top"); }
void onDevice(DevicePtr, void*, const std::string&) { calls().push_back("device"); }

TEST(ReportTopLevelControllerPredicate, AnnouncesDiscoveriesAndLeavesOutGroupsAndPhys) {
    ReportTree tree;
    const std::string enclosures = SM::ArrayController::OPERATION_DISCOVER_STORAGE_ENCLOSURES;
    const std::string ports = SM::ArrayController::OPERATION_DISCOVER_PORTS;
    struct Case {
        DevicePtr device;
        std::string operation;
        const char* selection;
        bool allowed;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {tree.first, enclosures, "", true, {"discover"}},
        {tree.first, enclosures, "CTRL-1,CTRL-2", true, {"discover"}},
        {tree.first, enclosures, "CTRL-2", true, {}},
        {tree.first, ports, "", true, {}},
        {tree.adapter, ports, "", true, {"discover"}},
        {tree.adapter, enclosures, "HBA-1", true, {"discover"}},
        {tree.adapter, ports, "CTRL-1", true, {}},
        // An empty id occurs in any selection.
        {tree.nameless, enclosures, "CTRL-1", true, {"discover"}},
        {tree.logical, SM::LogicalDrive::OPERATION_DISCOVER_MIRROR_GROUPS, "", false, {}},
        {tree.logical, SM::LogicalDrive::OPERATION_DISCOVER_PARITY_GROUPS, "", false, {}},
        {tree.drive, SM::PhysicalDrive::OPERATION_DISCOVER_PHYS, "", false, {}},
    };
    for (const Case& c : cases) {
        VEKSDL_PRIVATE::ReportTopLevelControllerPredicate predicate(onDiscover, onTopLevel, onDevice, nullptr,
                                                                    c.selection);
        calls().clear();
        EXPECT_EQ(predicate.canPerformDiscoverFor(c.device, c.operation), c.allowed) << c.operation;
        EXPECT_EQ(calls(), c.calls) << c.device->getValueFor(UID) << " " << c.operation << " " << c.selection;
    }
}

TEST(ReportTopLevelControllerPredicate, ReportsDevicesAndTopLevelControllersAfterTheirOwnOperations) {
    ReportTree tree;
    VEKSDL_PRIVATE::ReportTopLevelControllerPredicate predicate(onDiscover, onTopLevel, onDevice, nullptr, "");
    struct Case {
        DevicePtr device;
        bool reporting;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {tree.first, false, {}},
        {tree.first, true, {"device", "top"}},
        {tree.adapter, true, {"device"}},
        {tree.failed, true, {"device"}},
        {tree.drive, true, {"device"}},
        {tree.root, true, {"device"}},
    };
    for (const Case& c : cases) {
        calls().clear();
        EXPECT_TRUE(predicate.canReenumerateChildrenFor(c.device, c.reporting));
        EXPECT_EQ(calls(), c.calls) << c.device->getValueFor(Interface::ZELTMod::Device::ATTR_NAME_TYPE);
    }
    // The later passes of a re-enumeration over the same devices report nothing more.
    calls().clear();
    EXPECT_TRUE(predicate.canReenumerateChildrenFor(tree.first, true));
    EXPECT_TRUE(predicate.canReenumerateChildrenFor(tree.drive, true));
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(predicate.deferWriteOperationRegistration());
    EXPECT_TRUE(predicate.canPerformReadFor(tree.drive, "OPERATION_READ_PHYSICAL_DRIVE_INFO"));
}

TEST(ReportTopLevelControllerPredicate, TopLevelCallbackCountsWithoutAReporter) {
    ReportTree tree;
    VEKSDL_PRIVATE::CReportGenerator generator;
    VEKSDL_PRIVATE::CReportGenerator::ReportTopLevelController(tree.first, &generator, "");
    VEKSDL_PRIVATE::CReportGenerator::ReportTopLevelController(tree.second, &generator, "");
    VEKSDL_PRIVATE::CReportGenerator::ReportDevice(tree.first, &generator, "");
    EXPECT_EQ(generator.topLevelCount(), 2u);
    // Without a reporter nothing is recounted or named.
    EXPECT_EQ(generator.totalDevices(), 0u);
    EXPECT_EQ(generator.topLevelName(), "");
}

} // namespace
