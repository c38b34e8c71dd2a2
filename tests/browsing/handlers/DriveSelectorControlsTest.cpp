// The drive selectors of array creation and array replacement built from
// capability trees written out by hand.

#include <gtest/gtest.h>

#include "browsing/handlers/SALCreateArrayOperationHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALReplaceArrayOperationHandler.h"
#include "tests/browsing/CapabilityTree.h"

namespace {

using namespace CapabilityTree;

const char* const kFixed = "CONTROL_TYPE=DriveSelector DATA_TYPE=DeviceID CARDINALITY=Multiple USE_INTERFACE_FILTER=Yes";

Cap interfaceNode(const char* interface, bool isDefault, std::initializer_list<Cap> driveClasses) {
    Cap made = isDefault ? node({{"ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"},
                                 {"ATTR_NAME_INTERFACE", interface}})
                         : node({{"ATTR_NAME_INTERFACE", interface}});
    for (const Cap& c : driveClasses)
        made->Subscribe(c);
    return made;
}

Cap driveClass(std::initializer_list<Pair> bounds, std::initializer_list<const char*> ids) {
    Cap made = node(bounds);
    for (const char* id : ids)
        made->Subscribe(node({{"ATTR_NAME_UNIQUE_ID", id}}));
    return made;
}

VEKSAL::OperationControls createArrayControls(const char* operation, const Cap& capability) {
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    VEKSAL::SALCreateArrayOperationHandler handler(operation);
    return handler.GetOperationControls(capability);
}

TEST(CreateArraySelector, InterfacesBoundsAndDefaults) {
    const char* const kMax = "ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM";
    const char* const kMin = "ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM";
    // The first drive class holds only a maximum: the later minimum of the
    // same argument is not taken; a drive under two interfaces counts twice.
    Cap first = node({}, {interfaceNode("ATTR_VALUE_INTERFACE_SAS", true,
                                        {driveClass({{kMax, "16"}}, {"d1", "d2"}), driveClass({{kMin, "2"}}, {"d3"})}),
                          interfaceNode("ATTR_VALUE_INTERFACE_SATA", false, {driveClass({{kMin, "1"}}, {"d2"})})});
    Cap second = node({}, {interfaceNode("ATTR_VALUE_INTERFACE_NVME", false, {driveClass({{kMin, "3"}, {kMax, "8"}}, {})})});
    VEKSAL::OperationControls built = createArrayControls("OPERATION_WRITE_CREATE_ARRAY", node({}, {first, second}));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(line(built[0]), std::string("STR_MSG_SEL_PDRIVES_FOR_ARRAY: ") + kFixed +
                                  " INCREMENT=1 DEFAULT_VALUE=ATTR_VALUE_INTERFACE_SAS MAXIMUM_SELECTION=16 [d1 d2 d3 d2]");
    // The second control goes on from the first one's state.
    EXPECT_EQ(line(built[1]), std::string("STR_MSG_SEL_PDRIVES_FOR_ARRAY: ") + kFixed +
                                  " INCREMENT=1 DEFAULT_VALUE=ATTR_VALUE_INTERFACE_SAS MAXIMUM_SELECTION=16"
                                  " MAXIMUM_SELECTION=8 MINIMUM_SELECTION=3 [d1 d2 d3 d2]");
    EXPECT_TRUE(createArrayControls("OPERATION_WRITE_CREATE_ARRAY", node({})).empty());
}

TEST(CreateArraySelector, NamesByOperationAndDefaultsWithoutInterface) {
    struct Case {
        const char* operation;
        const char* name;
        const char* label;
    };
    const Case cases[] = {
        {"OPERATION_WRITE_CREATE_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY"},
        {"OPERATION_WRITE_CREATE_ARRAY_AND_RAID0", "STR_MSG_SEL_PDRIVES_FOR_ARRAY_AND_RAID0",
         "STR_MSG_SEL_PDRIVES_FOR_ARRAY_AND_RAID0"},
        {"OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY", "STR_MSG_SEL_PDRIVES_FOR_ARRAY_BOOT"},
    };
    Cap tree = node({}, {node({}, {node({{"ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_TRUE"}}),
                                   node({{"ATTR_NAME_DEFAULT_VALUE", "ATTR_VALUE_DEFAULT_VALUE_FALSE"},
                                         {"ATTR_NAME_INTERFACE", "ATTR_VALUE_INTERFACE_SAS"}})})});
    for (const Case& c : cases) {
        VEKSAL::OperationControls built = createArrayControls(c.operation, tree);
        ASSERT_EQ(built.size(), 1u);
        EXPECT_EQ(built[0].name, c.name);
        EXPECT_EQ(built[0].label, c.label);
        EXPECT_EQ(line(built[0]), std::string(c.name) + ": " + kFixed + " INCREMENT=1 DEFAULT_VALUE= []");
    }
}

VEKSAL::OperationControls spareControls(const Cap& capability) {
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    VEKSAL::SALReplaceArrayOperationHandler handler("OPERATION_WRITE_REPLACE_ARRAY");
    return handler.GetOperationControls(capability);
}

Cap sparesArgument(std::initializer_list<Pair> limits, std::initializer_list<Cap> drives) {
    Cap made = node(limits);
    for (const Cap& d : drives)
        made->Subscribe(d);
    return made;
}

TEST(ReplaceArraySelector, SparesBelowTheFirstRebuildMode) {
    const char* const kSpare = "ATTR_NAME_SPARE_DRIVE";
    Cap drives = sparesArgument({{"ATTR_NAME_ATTRIBUTE_NAME", kSpare},
                                 {"ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", "4"},
                                 {"ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM", "1"}},
                                {value(kSpare, "d1", "d"), value(kSpare, "d2", "c"), value(kSpare, "d3")});
    Cap mode = argument("ATTR_NAME_SPARE_REBUILD_MODE",
                        {value("ATTR_NAME_SPARE_REBUILD_MODE", "dedicated", "", {drives}),
                         value("ATTR_NAME_SPARE_REBUILD_MODE", "roaming", "", {sparesArgument({}, {})})});
    VEKSAL::OperationControls built = spareControls(node({}, {argument("ATTR_NAME_OTHER", {}), mode}));
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(line(built[0]), std::string("STR_MSG_SEL_SPARES: ") + kFixed +
                                  " MAXIMUM_SELECTION=4 MINIMUM_SELECTION=1 DEFAULT_VALUE=d1 DEFAULT_VALUE_INDEX=0 "
                                  "CURRENT_VALUE=d2 CURRENT_VALUE_INDEX=1 [d1 d2 d3]");
}

TEST(ReplaceArraySelector, WithoutRebuildModeTheArgumentsAboveAreRead) {
    const char* const kSpare = "ATTR_NAME_SPARE_DRIVE";
    Cap one = sparesArgument({{"ATTR_NAME_ATTRIBUTE_NAME", kSpare}}, {value(kSpare, "d1", "d"), value(kSpare, "d2", "d")});
    Cap two = sparesArgument({{"ATTR_NAME_ATTRIBUTE_NAME", kSpare}}, {value(kSpare, "d3", "c")});
    VEKSAL::OperationControls built = spareControls(node({}, {one, two}));
    ASSERT_EQ(built.size(), 2u);
    EXPECT_EQ(line(built[0]), std::string("STR_MSG_SEL_SPARES: ") + kFixed +
                                  " DEFAULT_VALUE=d1|d2 DEFAULT_VALUE_INDEX=0|1 [d1 d2]");
    // The second copy holds what both nodes gave.
    EXPECT_EQ(line(built[1]), std::string("STR_MSG_SEL_SPARES: ") + kFixed +
                                  " DEFAULT_VALUE=d1|d2 DEFAULT_VALUE_INDEX=0|1 CURRENT_VALUE=d3 CURRENT_VALUE_INDEX=0 "
                                  "[d1 d2 d3]");
    EXPECT_TRUE(spareControls(node({})).empty());
}

} // namespace
