// The all-ports PHY limit handler: its control from the controller's and
// ports' capabilities and its perform step on the whole controller or port
// by port, with the per-port names and the status rule.

#include "tests/browsing/PortHandlerTree.h"

namespace {

using namespace PortHandlerTree;
using OperationText::messages;

// Checks how the all-ports PHY limit handler builds its control from what controller and ports
// offer, and what it performs for one limit or for limits port by port. Each test sets offers and
// canned answers on the fixture's tree, submits, and compares the log of performed operations and
// the messages. The handler resembles the port mode one but differs in several rules: values pass
// through untranslated, port pairs run in one pass, and errors are worded differently. A last
// fixture checks that this handler and the discovery protocol one need a controller as master.
const char* const kOperation = "OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT";
const char* const kLimit = "ATTR_NAME_PORT_PHY_LIMIT";
const char* const kMain = "STR_SEL_PORT_PHY_LIMIT_SET_TYPE";
// This value and the prefix below say PHY_RATE, while the main control and the attribute say
// PHY_LIMIT. The strings must stay that way, as the handler is matched against them literally.
const char* const kSeparately = "STR_SET_PORT_PHY_RATE_SET_TYPE_SEPARATELY";
const char* const k6 = "ATTR_VALUE_PORT_PHY_LIMIT_6GB";
const char* const k12 = "ATTR_VALUE_PORT_PHY_LIMIT_12GB";
const std::string kPrefix = "STR_SEL_PORT_PHY_RATE_FOR_PORT_";

class AllPortsPhyLimit : public Tree {
protected:
    // The triples are read as in the port mode tests: text, current, default.
    void offerLimits(const DevicePtr& device, std::vector<Value> values) {
        offer(device, PHY_LIMIT, rootOf({argumentClass(kLimit, values)}));
    }
    std::string run(const DevicePtr& device, const char* limit) {
        return std::string(PHY_LIMIT) + " " + id(device) + " " + kLimit + "=" + limit;
    }
};

TEST_F(AllPortsPhyLimit, ControlsFromTheControllerAndThePorts) {
    // DISABLE is marked both current and default, yet the main control gets no default from it.
    // The four values are taken over unfiltered and in their order.
    offerLimits(controller, {{"ATTR_VALUE_PORT_PHY_LIMIT_DISABLE", true, true}, {k6, false, false}, {k12, false, false},
                             {"ATTR_VALUE_PORT_PHY_LIMIT_24GB", false, false}});
    VEKSAL::OperationControl main = mainControl(kOperation);
    EXPECT_EQ(joined(main.values), std::string("ATTR_VALUE_PORT_PHY_LIMIT_DISABLE,") + k6 + "," + k12 + ",ATTR_VALUE_PORT_PHY_LIMIT_24GB");
    EXPECT_EQ(attributesOf(main), "CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;");
    EXPECT_TRUE(main.valueControls.empty());

    // Two values marked current on 1I, a default on 3I; 2I offers nothing.
    offerLimits(ports[0], {{k6, true, false}, {k12, true, false}});
    offerLimits(ports[2], {{k6, false, true}});
    main = mainControl(kOperation);
    // The separate choice is appended after the controller's four values and becomes the default,
    // which the control did not have before.
    EXPECT_EQ(main.values[static_cast<unsigned int>(main.values.size() - 1)], kSeparately);
    EXPECT_EQ(main.GetDefaultValue(), kSeparately);
    ASSERT_EQ(main.valueControls.size(), 1u);
    const VEKSAL::OperationControls& perPort = main.valueControls[0].second;
    ASSERT_EQ(perPort.size(), 2u);
    EXPECT_EQ(perPort[0].name, kPrefix + "1I");
    EXPECT_EQ(perPort[0].label, "STR_PORT_NOBOX_NOBAY|Port 1I");
    // Several current values are joined with a bar instead of the first one winning.
    EXPECT_EQ(attributesOf(perPort[0]), std::string("CONTROL_TYPE=Radio;DATA_TYPE=String;CURRENT_VALUE=") + k6 + "|" + k12 + ";");
    // An attribute is written just when a value carries its mark, so 3I has a default and no
    // CURRENT_VALUE at all. The port mode handler would write an empty one.
    EXPECT_EQ(attributesOf(perPort[1]), std::string("CONTROL_TYPE=Radio;DATA_TYPE=String;DEFAULT_VALUE=") + k6 + ";");
}

TEST_F(AllPortsPhyLimit, PortsAloneOfferOnlyTheSeparateChoice) {
    offerLimits(ports[0], {{k6, false, false}});
    offerLimits(ports[1], {{k6, false, false}});
    const VEKSAL::OperationControl main = mainControl(kOperation);
    // Two ports offer the limit and the controller does not, so no limit can be chosen for the
    // whole controller.
    EXPECT_EQ(joined(main.values), kSeparately);
    EXPECT_EQ(main.GetDefaultValue(), kSeparately);
}

TEST_F(AllPortsPhyLimit, OneLimitForTheController) {
    offerLimits(controller, {{k12, false, false}});
    const VEKSAL::DetailsPtr result = execute(kOperation, pairs({{kMain, k12}}));
    // The submitted value reaches the controller unchanged; there is no second set of value names
    // to translate from.
    EXPECT_EQ(performed(), std::vector<std::string>({run(controller, k12)}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS_PHY_RATE;");
    EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Dismiss*;");
    EXPECT_EQ(result->resultKind, "ExecutedWithMessage");
}

TEST_F(AllPortsPhyLimit, ControllerStatuses) {
    // Errors of the controller stand alone here, without a port name before them and without a
    // closing note. A failure without a reason is reported as UNKNOWN_ERROR.
    const struct {
        const char* answer;
        const char* expected;
    } cases[] = {
        {"nostatus", "ERROR STR_ERROR_VERIFY_STATUS;"},
        {"fail", "ERROR ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR;"},
        {"status:ATTR_VALUE_STATUS_ARGUMENT_INVALID", "ERROR ATTR_VALUE_STATUS_ARGUMENT_INVALID;"},
        {"fail:R", "ERROR R;"},
    };
    offerLimits(controller, {{k12, false, false}});
    for (const auto& c : cases) {
        answer(controller, PHY_LIMIT, c.answer);
        const VEKSAL::DetailsPtr result = execute(kOperation, pairs({{kMain, k12}}));
        EXPECT_EQ(messages(result), c.expected) << c.answer;
        EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Refresh*;") << c.answer;
    }
    // A controller gone or no longer offering the operation runs nothing.
    performed().clear();
    set(controller, "gone", "1");
    // The answer fail:R from the last case is still in force. Getting the device error instead of
    // R shows that the controller is checked before anything is performed.
    EXPECT_EQ(messages(execute(kOperation, pairs({{kMain, k12}}))), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    // The controller is brought back first, so that the next refusal can come only from the
    // withdrawn operation.
    controller->Clear("gone");
    set(controller, PHY_LIMIT, "withdrawn");
    EXPECT_EQ(messages(execute(kOperation, pairs({{kMain, k12}}))), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    EXPECT_TRUE(performed().empty());
}

// Performing the operation a port lacks would perform an empty operation: a crash.
TEST_F(AllPortsPhyLimit, PortByPortFailuresAndAPortLackingTheOperationReportedInsteadOfRunAndCrashing) {
    for (const DevicePtr& port : {ports[0], ports[2]})
        offerLimits(port, {{k6, false, false}, {k12, false, false}});
    // Here a port that returns no status counts as failed and is named in the message, unlike in
    // the port mode handler.
    answer(ports[2], PHY_LIMIT, "nostatus");
    // 2I has no such operation, 9I is no port, the last name is too short.
    const VEKSAL::DetailsPtr result = execute(
        kOperation, pairs({{kMain, kSeparately}, {kPrefix + "1I", k6}, {kPrefix + "2I", k6}, {kPrefix + "3I", k12}}));
    // The loop goes on after 2I, and 3I runs although it is the third pair with two ports
    // settable: the pairs are not cut off at the number of settable ports.
    EXPECT_EQ(performed(), std::vector<std::string>({run(ports[0], k6), run(ports[2], k12)}));
    EXPECT_EQ(messages(result), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID STR_PORT_NAME_X|Port 3I "
                                "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR;");

    performed().clear();
    answer(ports[2], PHY_LIMIT, "status:ATTR_VALUE_STATUS_ARGUMENT_INVALID");
    const VEKSAL::DetailsPtr second = execute(
        kOperation, pairs({{kMain, kSeparately}, {kPrefix + "9I", k6}, {kPrefix + "3I", k12}, {"STR_SEL_PORT_PHY", k6}}));
    EXPECT_EQ(performed(), std::vector<std::string>({run(ports[2], k12)}));
    // One error per bad pair, in submitted order: 9I, the status of 3I, then the short name. A
    // returned status is reported without the port's name, whereas the missing status above came
    // with it.
    EXPECT_EQ(messages(second), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID ATTR_VALUE_STATUS_ARGUMENT_INVALID "
                                "STR_ERROR_DEVICE_NO_LONGER_VALID;");
    EXPECT_EQ(second->resultKind, "ExecutedWithError");

    // The prefix's characters are not compared: the id follows them.
    performed().clear();
    const VEKSAL::DetailsPtr third = execute(kOperation, pairs({{kMain, kSeparately}, {"STR_SEL_PORT_PHY_RATE_FOR_PART_1I", k6}}));
    EXPECT_EQ(performed(), std::vector<std::string>({run(ports[0], k6)}));
    EXPECT_EQ(messages(third), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS_PHY_RATE;");
}

TEST_F(AllPortsPhyLimit, SeparatelyWithoutParametersRunsNothing) {
    offerLimits(ports[0], {{k6, false, false}});
    // Without port pairs there is nothing to go through and so no error, which counts as success.
    const VEKSAL::DetailsPtr result = execute(kOperation, pairs({{kMain, kSeparately}}));
    EXPECT_TRUE(performed().empty());
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS_PHY_RATE;");
}

} // namespace

namespace {

using namespace PortHandlerTree;

// Without an array controller as the master device, both controller-wide
// handlers offer no values and perform nothing.
class ControllerWideHandlers : public Tree {};

TEST_F(ControllerWideHandlers, PhyLimitAndDiscoveryProtocolWantAControllerAsMaster) {
    const struct {
        const char* operation;
        const char* device;
        const char* main;
    } cases[] = {
        {"OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT", PHY_LIMIT, "STR_SEL_PORT_PHY_LIMIT_SET_TYPE"},
        {"OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL", PROTOCOL, "STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_OPTIONS"},
    };
    for (const auto& c : cases) {
        // The argument and value names are made up, since the test asks just whether there are
        // values. Controller and port both offer the operation, so a lack of offers cannot explain
        // the empty controls later.
        offer(controller, c.device, rootOf({argumentClass("ATTR_NAME_X", {{"A", false, false}})}));
        offer(ports[0], c.device, rootOf({argumentClass("ATTR_NAME_X", {{"A", false, false}})}));
        // Confirms that the offers do produce values while the controller is master. Without this
        // the empty lists below would prove nothing.
        EXPECT_FALSE(mainControl(c.operation).values.empty()) << c.operation;
    }
    // Comes after the whole first loop, because both operations must first be seen working with
    // the controller as master.
    selectAdapter();
    for (const auto& c : cases) {
        EXPECT_TRUE(mainControl(c.operation).values.empty()) << c.operation;
        performed().clear();
        const VEKSAL::DetailsPtr result = execute(c.operation, pairs({{c.main, "A"}}));
        EXPECT_EQ(OperationText::messages(result), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;") << c.operation;
        EXPECT_TRUE(performed().empty()) << c.operation;
    }
}

} // namespace
