// The filter of a drive-selector control: drives by interface, as one set
// sorted by size and location, and grouped by enclosure only when they sit
// in more than one.

#include "browsing/operations/SALOperationCatalogues.h"
#include "browsing/operations/SALOperationHandler.h"
#include "tests/browsing/BrowsingTree.h"
#include "tests/browsing/CapabilityTree.h"
#include "tests/browsing/FilterText.h"

namespace {

using namespace BrowsingTree;

// Four drives in two enclosures, with sizes and bays chosen so that the possible orders differ and
// a wrong sort shows up in the text.
class DriveSelectorFilter : public Tree {
protected:
    void SetUp() override {
        Tree::SetUp();
        k1 = enclosure("ENC:K1", "Box A");
        k2 = enclosure("ENC:K2", "Box B");
        // d0, d1, d3 in K1, d2 in K2; d1 alone speaks SATA.
        const char* const interfaces[] = {"SAS", "SATA", "SAS", "SAS"};
        // Among the SAS drives d0, d2 and d3 the sizes 300, 100 and 200 give the order d2, d3, d0.
        const char* const sizes[] = {"300", "100", "100", "200"};
        // In K1 the SAS drives d0 and d3 sit in bays 4 and 3, so sorting by bay puts d3 first, the
        // reverse of the order in which they were added.
        const char* const bays[] = {"4", "1", "2", "3"};
        for (int i = 0; i < 4; ++i) {
            DevicePtr drive = add(i == 2 ? k2 : k1, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
                                  "PD:F" + std::to_string(i), {});
            set(drive, "ATTR_NAME_INTERFACE", interfaces[i]);
            set(drive, "ATTR_NAME_TOTAL_KB", sizes[i]);
            set(drive, "ATTR_NAME_BAY", bays[i]);
            // The filter is given ids alone, so a drive has to be registered to be found. One that
            // is not registered is left out.
            manager().RegisterDevice(id(drive), drive);
            ids.push_back(id(drive));
        }
    }
    void TearDown() override {
        a->clear(k1);
        a->clear(k2);
        Tree::TearDown();
    }
    DevicePtr enclosure(const std::string& text, const std::string& name) {
        DevicePtr device = add(a, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", text, {});
        set(device, "ATTR_NAME_MARKETING_NAME", name);
        manager().RegisterDevice(id(device), device);
        return device;
    }
    static void set(const DevicePtr& device, const std::string& name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    // The same id list goes to the filter and to the printer, which lets the result name the
    // drives by id.
    std::string filterOf(const std::vector<std::string>& chosen) {
        VEKSAL::Filter filter;
        VEKSAL_PRIVATE::_SALGetPhysicalDriveFilters(idList(chosen), filter);
        return FilterText::filterText(filter, idList(chosen));
    }
    DevicePtr k1, k2;
    std::vector<std::string> ids;
};

TEST_F(DriveSelectorFilter, InterfacesThenOneSetAndTheEnclosures) {
    // Sorted sets appear where there is more than one drive; a single drive is listed under
    // STR_NONE. Whether to group by enclosure is decided over all chosen drives: SATA has just d1
    // in K1, yet it gets an enclosure group because the whole choice spans K1 and K2.
    EXPECT_EQ(filterOf(ids), "ATTR_NAME_INTERFACE\n"
                             "  SAS\n"
                             "    STR_NONE\n"
                             "      none\n"
                             "        STR_SIZE: " + ids[2] + " " + ids[3] + " " + ids[0] + "\n"
                             "        STR_LOCATION: " + ids[0] + " " + ids[2] + " " + ids[3] + "\n"
                             "    STR_ENCLOSURE\n"
                             "      " + id(k1) + "\n"
                             "        Bay: " + ids[3] + " " + ids[0] + "\n"
                             "      " + id(k2) + "\n"
                             "        STR_NONE: " + ids[2] + "\n"
                             "  SATA\n"
                             "    STR_NONE\n"
                             "      none\n"
                             "        STR_NONE: " + ids[1] + "\n"
                             "    STR_ENCLOSURE\n"
                             "      " + id(k1) + "\n"
                             "        STR_NONE: " + ids[1] + "\n");
}

TEST_F(DriveSelectorFilter, OneEnclosureGroupsNothingAndUnknownIdsTakeNoPosition) {
    // Both known drives sit in K1, so no enclosure group is made. The unregistered id between them
    // leaves no gap or empty entry.
    EXPECT_EQ(filterOf({ids[0], "PD:NOT-REGISTERED", ids[3]}),
              "ATTR_NAME_INTERFACE\n  SAS\n    STR_NONE\n      none\n        STR_SIZE: " + ids[3] + " " + ids[0] +
                  "\n        STR_LOCATION: " + ids[0] + " " + ids[3] + "\n");
    // The same SATA drive that was grouped by enclosure above is not grouped when chosen alone.
    EXPECT_EQ(filterOf({ids[1]}), "ATTR_NAME_INTERFACE\n  SATA\n    STR_NONE\n      none\n        STR_NONE: " + ids[1] + "\n");
    // An empty choice still yields the interface heading, with nothing below it.
    EXPECT_EQ(filterOf({}), "ATTR_NAME_INTERFACE\n");
}

// The base handler's drive selectors: a device argument whose first value
// is a physical drive, and the interface argument, both carry the filter.
TEST_F(DriveSelectorFilter, BaseBuiltSelectorsCarryThePhysicalDriveFilter) {
    using namespace CapabilityTree;
    const char* const kTarget = "ATTR_NAME_TARGET";
    // A plain device argument: it is not named as an interface, so the drive selector has to be
    // recognised from its values.
    Cap target = node({{"ATTR_NAME_ATTRIBUTE_NAME", kTarget},
                       {"ATTR_NAME_INSTANCE_TYPE", "ATTR_VALUE_INSTANCE_TYPE_DEVICE"},
                       {"ATTR_NAME_CARDINALITY", "ATTR_VALUE_CARDINALITY_MULTIPLE"}},
                      {value(kTarget, ids[0]), value(kTarget, ids[1]), value(kTarget, ids[2]), value(kTarget, ids[3])});
    const char* const kDrive = "ATTR_NAME_DRIVE";
    Cap bySas = node({}, {node({{"ATTR_NAME_ATTRIBUTE_NAME", kDrive}}, {value(kDrive, ids[0]), value(kDrive, ids[2])})});
    Cap bySata = node({}, {node({}, {value(kDrive, ids[1])})});
    // The interface argument holds the drives one level deeper, in one branch per interface, so
    // its ids must be gathered from both branches.
    Cap interface = node({{"ATTR_NAME_ATTRIBUTE_NAME", "ATTR_NAME_INTERFACE"}}, {bySas, bySata});

    // This list is global and outlives a single test, so it is emptied before the handler builds
    // its controls.
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    VEKSAL::SALOperationHandler handler("OPERATION_WRITE_SET_BOOT_VOLUME");
    VEKSAL::OperationControls built = handler.GetOperationControls(node({}, {target, interface}));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(built[0].GetAtrributeValue("CONTROL_TYPE"), "DriveSelector");
    EXPECT_EQ(built[0].GetAtrributeValue("USE_INTERFACE_FILTER"), "Yes");
    EXPECT_EQ(FilterText::filterText(built[0].filter, built[0].values), filterOf(ids));
    EXPECT_EQ(built[1].GetAtrributeValue("USE_INTERFACE_FILTER"), "Yes");
    // The expected order is d0, d2, d1, since the values are collected branch by branch: the SAS
    // drives first, then the SATA one.
    EXPECT_EQ(FilterText::filterText(built[1].filter, built[1].values), filterOf({ids[0], ids[2], ids[1]}));
}

} // namespace
