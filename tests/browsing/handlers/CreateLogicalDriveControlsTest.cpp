// The logical-drive creation form built from capability trees on array A of
// the handlers' scenario (RAID 5 on four data drives): the control types,
// the arguments passed over, the full-stripe sizes and the buttons.

#include "browsing/handlers/SALCreateLogicalDriveHandler.h"
#include "browsing/core/SALGlobals.h"
#include "tests/browsing/CapabilityTree.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace CapabilityTree;
using namespace HandlerScenario;

const char* const kRaid = "ATTR_NAME_RAID";
const char* const kStripe = "ATTR_NAME_STRIPE_SIZE_KB";

Cap stripes(std::initializer_list<const char*> sizes) {
    Cap made = argument(kStripe, {});
    for (const char* size : sizes)
        made->Subscribe(value(kStripe, size));
    return made;
}

class CreateLogicalDriveControls : public Fixture {
protected:
    VEKSAL::OperationControls controlsOn(const std::string& id, const Cap& capability) {
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, id);
        VEKSAL::SALCreateLogicalDriveHandler handler("OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
        return handler.GetOperationControls(capability);
    }
    VEKSAL::OperationControls controls(const Cap& capability) { return controlsOn(arrays[0], capability); }

    // The stripe texts nested below each RAID value, "raid: a b;".
    static std::string nestedStripes(const VEKSAL::OperationControl& raid) {
        std::string out;
        for (const auto& entry : raid.valueControls) {
            out += entry.first + ":";
            for (const std::string& v : entry.second[0].values)
                out += " " + v;
            out += ";";
        }
        return out;
    }
};

TEST_F(CreateLogicalDriveControls, StripeChoicesCarryTheFullStripeOfTheRaidAbove) {
    struct Case {
        const char* raid;
        const char* expected;
    };
    const Case cases[] = {
        {"ATTR_VALUE_RAID_5", "ATTR_VALUE_RAID_5: 128|384 256|768;"},
        {"ATTR_VALUE_RAID_6", "ATTR_VALUE_RAID_6: 128|256 256|512;"},
        {"ATTR_VALUE_RAID_10", "ATTR_VALUE_RAID_10: 128|256 256|512;"},
        // No parity group count met since the RAID value: no multiplier.
        {"ATTR_VALUE_RAID_50", "ATTR_VALUE_RAID_50: 128|0 256|0;"},
    };
    for (const Case& c : cases) {
        Cap tree = node({}, {argument(kRaid, {value(kRaid, c.raid, "", {stripes({"128", "256"})})})});
        VEKSAL::OperationControls built = controls(tree);
        ASSERT_EQ(built.size(), 1u) << c.raid;
        EXPECT_EQ(nestedStripes(built[0]), c.expected);
    }
}

// A negative product written as an unsigned number would show a size of 20
// digits: it is shown as 0.
TEST_F(CreateLogicalDriveControls, ANegativeFullStripeIsShownAsZeroNotATwentyDigitSize) {
    Cap tree = node({}, {argument(kRaid, {value(kRaid, "ATTR_VALUE_RAID_5", "", {stripes({"-128", "128"})})})});
    VEKSAL::OperationControls built = controls(tree);
    ASSERT_EQ(built.size(), 1u);
    EXPECT_EQ(nestedStripes(built[0]), "ATTR_VALUE_RAID_5: -128|0 128|384;");
}

TEST_F(CreateLogicalDriveControls, AParityGroupCountNestedBelowTheRaidReachesItsStripes) {
    const char* const kGroups = "ATTR_NAME_PARITY_GROUP_COUNT";
    // RAID 50 in two groups of the four drives: (4 - 2) / 2 data widths.
    Cap groups = argument(kGroups, {value(kGroups, "2", "d", {stripes({"128", "256"})})});
    Cap tree = node({}, {argument(kRaid, {value(kRaid, "ATTR_VALUE_RAID_50", "", {groups})})});
    VEKSAL::OperationControls built = controls(tree);
    ASSERT_EQ(built.size(), 1u);
    const VEKSAL::OperationControls below = built[0].GetChildControls("ATTR_VALUE_RAID_50");
    ASSERT_EQ(below.size(), 1u);
    EXPECT_EQ(line(below[0]), "ATTR_NAME_PARITY_GROUP_COUNT: CONTROL_TYPE=Dropdown DATA_TYPE=Integer CARDINALITY=Single "
                              "DEFAULT_VALUE=2 DEFAULT_VALUE_INDEX=0 [2]");
    EXPECT_EQ(line(below[0].GetChildControls("2")[0]),
              "ATTR_NAME_STRIPE_SIZE_KB: CONTROL_TYPE=SelectTable DATA_TYPE=Integer CARDINALITY=Single [128|128 256|256]");
}

TEST_F(CreateLogicalDriveControls, AStaleRaidLevelOfAnEarlierPageNeverSizesTheStripes) {
    // Before any RAID value in a build the stripe sizes stay plain, also
    // after a build that met one.
    Cap plain = node({}, {stripes({"128", "256"})});
    EXPECT_EQ(line(controls(plain)[0]),
              "ATTR_NAME_STRIPE_SIZE_KB: CONTROL_TYPE=SelectTable DATA_TYPE=Integer CARDINALITY=Single [128 256]");
    controls(node({}, {argument(kRaid, {value(kRaid, "ATTR_VALUE_RAID_5")})}));
    EXPECT_EQ(controls(plain)[0].values[1], "256");
    // A RAID control before the stripe sizes on the same level counts.
    Cap sideBySide = node({}, {argument(kRaid, {value(kRaid, "ATTR_VALUE_RAID_5")}), stripes({"64"})});
    EXPECT_EQ(controls(sideBySide)[1].values[0], "64|192");
}

TEST_F(CreateLogicalDriveControls, TypesLimitsDefaultsAndArgumentsPassedOver) {
    Cap size = node({{"ATTR_NAME_ATTRIBUTE_NAME", "ATTR_NAME_VOLUME_SIZE_KB"},
                     {"ATTR_NAME_MAXIMUM_VALUE", "900"},
                     {"ATTR_NAME_MINIMUM_VALUE", "16"},
                     {"ATTR_NAME_CARDINALITY", "ATTR_VALUE_CARDINALITY_SINGLE"}},
                    {value("ATTR_NAME_VOLUME_SIZE_KB", "900", "dc")});
    Cap sectors = argument("ATTR_NAME_SECTORS", {value("ATTR_NAME_SECTORS", "63", "d"),
                                                 value("ATTR_NAME_SECTORS", "32", "d"),
                                                 value("ATTR_NAME_SECTORS", "16", "c")});
    Cap unlisted = argument("ATTR_NAME_SOMETHING_ELSE", {value("ATTR_NAME_OTHER", "x", "d")});
    Cap tree = node({}, {argument("ATTR_NAME_LOGICAL_DRIVE_NAME", {value("ATTR_NAME_LOGICAL_DRIVE_NAME", "n")}),
                         argument("ATTR_NAME_STRIPE_SIZE", {value("ATTR_NAME_STRIPE_SIZE", "256", "", {sectors})}),
                         argument("ATTR_NAME_VOLUME_VISIBLE", {}), size, sectors, unlisted,
                         argument("ATTR_NAME_ENCRYPTION_PASSWORD", {})});
    VEKSAL::OperationControls built = controls(tree);
    ASSERT_EQ(built.size(), 4u);
    EXPECT_EQ(line(built[0]), "ATTR_NAME_VOLUME_SIZE_KB: CONTROL_TYPE=SizeControl DATA_TYPE=Integer CARDINALITY=Single "
                              "MAXIMUM_VALUE=900 MINIMUM_VALUE=16 DEFAULT_VALUE=900 DEFAULT_VALUE_INDEX=0 "
                              "CURRENT_VALUE=900 CURRENT_VALUE_INDEX=0 [900]");
    // Two defaults stay two attribute pairs.
    EXPECT_EQ(line(built[1]), "ATTR_NAME_SECTORS: CONTROL_TYPE=Radio DATA_TYPE=Integer CARDINALITY=Single "
                              "DEFAULT_VALUE=63 DEFAULT_VALUE_INDEX=0 DEFAULT_VALUE=32 DEFAULT_VALUE_INDEX=1 "
                              "CURRENT_VALUE=16 CURRENT_VALUE_INDEX=2 [63 32 16]");
    // Outside the type table: no types; a value without the argument's
    // attribute adds no text but keeps its marks.
    EXPECT_EQ(line(built[2]), "ATTR_NAME_SOMETHING_ELSE: DEFAULT_VALUE= DEFAULT_VALUE_INDEX=0 []");
    EXPECT_EQ(line(built[3]), "ATTR_NAME_ENCRYPTION_PASSWORD: CONTROL_TYPE=Password DATA_TYPE=String CARDINALITY=Single []");
}

TEST_F(CreateLogicalDriveControls, CancelIsADismissOnAnArrayWithLogicalDrives) {
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, arrays[0]);
    VEKSAL::SALCreateLogicalDriveHandler handler("OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
    VEKSAL::DetailsPtr page(new VEKSAL::OperationDetails("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"));
    page->buttons = handler.GetOperationButtons();
    EXPECT_EQ(buttons(page), "OPERATION_WRITE_CREATE_LOGICAL_DRIVE/Execute/OPERATION_WRITE_CREATE_LOGICAL_DRIVE*;"
                             "STR_CANCEL/Dismiss/;");
    EXPECT_TRUE(page->buttons[1].messages.empty());
}

TEST_F(CreateLogicalDriveControls, TheResultFallsBackToTheControllerForAnUnknownDrive) {
    struct Case {
        const char* number;
        std::string shown;
    };
    const Case cases[] = {{"3", arrays[2]}, {"", arrays[0]}, {"-1", controller}, {"17", controller}};
    for (const Case& c : cases) {
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, arrays[0]);
        VEKSAL::SALCreateLogicalDriveHandler handler("OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
        Core::OperationReturn ret;
        if (*c.number)
            Core::AttributePublisher::Publish(ret, "ATTR_NAME_DRIVE_NUMBER", c.number);
        VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"));
        handler.FormatOutput(ret, details);
        EXPECT_EQ(details->deviceId, c.shown) << c.number;
        EXPECT_EQ(VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds[0], c.shown) << c.number;
        EXPECT_EQ(details->resultKind, "ExecutedWithMessage");
        EXPECT_EQ(OperationText::messages(details), "NOTE STR_CREATE_LOGICAL_DRIVE_SUCCESSFUL;");
    }
}

} // namespace
