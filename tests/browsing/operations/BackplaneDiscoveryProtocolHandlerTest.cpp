// The backplane discovery protocol handler: its control with the
// controller's protocols and their target counts and the per-port controls,
// and its perform step on the whole controller or port by port.

#include "tests/browsing/PortHandlerTree.h"

namespace {

using namespace PortHandlerTree;
using OperationText::messages;

const char* const kOperation = "OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL";
const char* const kProtocol = "ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL";
const char* const kCount = "ATTR_NAME_TARGET_COUNT";
const char* const kMain = "STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_OPTIONS";
// This text has two roles: it is a choice of the main control, and it is the key under which the
// per-port controls hang.
const char* const kSeparately = "STR_SET_BACKPLANE_DISCOVERY_PROTOCOL_SEPARATELY";
const char* const kDirect = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";
const char* const kSgpio = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_SGPIO";
// The port id is appended directly, so port 1I submits its protocol under a name ending in "X1I".
// The target count prefix below works the same way, which is how a count finds its port.
const std::string kPrefix = "STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_FOR_PORT_X";
const std::string kCountPrefix = "STR_SEL_TARGET_COUNT_FOR_PORT_X";

// Each test decides which devices offer the operation, then checks either the control built from
// those offers or the calls recorded when the page is submitted.
class BackplaneProtocol : public Tree {
protected:
    // Direct attach with a target count below it, and SGPIO.
    CapabilityPtr protocols(bool directCurrent) {
        // The two flags of a value are "current" and then "default". With directCurrent true,
        // direct attach is current and SGPIO is the default; with false, SGPIO is both.
        CapabilityPtr cls = argumentClass(kProtocol, {{kDirect, directCurrent, false}, {kSgpio, !directCurrent, true}});
        // The count class hangs below the direct attach value alone, so SGPIO leads to no child
        // control.
        instanceOf(cls, kProtocol, kDirect)
            ->Subscribe(argumentClass(kCount, {{"ATTR_VALUE_TARGET_COUNT_2", false, true}, {"ATTR_VALUE_TARGET_COUNT_4", false, false}}));
        return rootOf({cls});
    }
    // Builds the line that performed() is expected to hold for one call: operation, device id,
    // then the arguments as name=value parted by blanks.
    std::string run(const DevicePtr& device, const std::string& arguments) {
        return std::string(PROTOCOL) + " " + id(device) + " " + arguments;
    }
};

// The controller and the ports 1I and 3I offer the operation and 2I does not, so a port left out
// can be told from one that is listed.
TEST_F(BackplaneProtocol, ControlsWithTargetCountsUnderDirectAttach) {
    offer(controller, PROTOCOL, protocols(true));
    offer(ports[0], PROTOCOL, protocols(true));
    offer(ports[2], PROTOCOL, protocols(false));
    const VEKSAL::OperationControl main = mainControl(kOperation);
    EXPECT_EQ(main.label, kMain);
    EXPECT_EQ(joined(main.values), std::string(kDirect) + "," + kSgpio + "," + kSeparately);
    // The main control gets no current value, and its default is the port-by-port choice, even
    // though the controller's own capability marks direct attach as current and SGPIO as default.
    EXPECT_EQ(attributesOf(main),
              std::string("CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;DEFAULT_VALUE=") + kSeparately + ";");
    // SGPIO has no children and therefore no entry, which leaves direct attach at index 0 and the
    // port-by-port choice at index 1.
    ASSERT_EQ(main.valueControls.size(), 2u);
    EXPECT_EQ(main.valueControls[0].first, kDirect);
    ASSERT_EQ(main.valueControls[0].second.size(), 1u);
    EXPECT_EQ(main.valueControls[0].second[0].name, kCount);
    EXPECT_EQ(main.valueControls[1].first, kSeparately);
    const VEKSAL::OperationControls& perPort = main.valueControls[1].second;
    ASSERT_EQ(perPort.size(), 2u);
    EXPECT_EQ(perPort[0].name, kPrefix + "1I");
    EXPECT_EQ(perPort[0].label, "STR_PORT_NOBOX_NOBAY|Port 1I");
    EXPECT_EQ(attributesOf(perPort[0]),
              std::string("CONTROL_TYPE=Radio;DATA_TYPE=String;CURRENT_VALUE=") + kDirect + ";DEFAULT_VALUE=" + kSgpio + ";");
    ASSERT_EQ(perPort[0].valueControls.size(), 1u);
    const VEKSAL::OperationControl& count = perPort[0].valueControls[0].second[0];
    // Below a port the count carries the port id in its name, unlike the bare name under the
    // controller's direct attach. Without it, the counts of two ports could not be told apart once
    // submitted.
    EXPECT_EQ(count.name, kCountPrefix + "1I");
    EXPECT_EQ(count.label, "ATTR_NAME_CURRENT_TARGET_COUNT");
    EXPECT_EQ(joined(count.values), "ATTR_VALUE_TARGET_COUNT_2,ATTR_VALUE_TARGET_COUNT_4");
    EXPECT_EQ(perPort[1].GetCurrentValue(), kSgpio);
}

TEST_F(BackplaneProtocol, WithoutTheOperationOnlyTheFixedAttributes) {
    EXPECT_EQ(attributesOf(mainControl(kOperation)), "CONTROL_TYPE=Radio;DATA_TYPE=String;CARDINALITY=Single;");
    offer(ports[1], PROTOCOL, protocols(true));
    // One port offering the operation is enough for the port-by-port choice, but the protocol
    // values themselves come from the controller, which offers nothing here.
    EXPECT_EQ(joined(mainControl(kOperation).values), kSeparately);
}

// Two classes on a port put its control in the list twice; an interface
// class gives empty options.
TEST_F(BackplaneProtocol, PortCapabilityWithTwoClasses) {
    offer(ports[0], PROTOCOL,
          rootOf({argumentClass(kProtocol, {{kSgpio, false, false}}), argumentClass("ATTR_NAME_INTERFACE", {{"X", false, false}})}));
    const VEKSAL::OperationControls perPort = mainControl(kOperation).GetChildControls(kSeparately);
    ASSERT_EQ(perPort.size(), 2u);
    EXPECT_EQ(joined(perPort[0].values), kSgpio);
    // The values pile up from class to class: the first copy of the control holds SGPIO, the
    // second SGPIO and an empty option, seen as the trailing comma.
    EXPECT_EQ(joined(perPort[1].values), std::string(kSgpio) + ",");
}

TEST_F(BackplaneProtocol, WholeControllerGetsEveryOtherParameterAsAnArgument) {
    offer(controller, PROTOCOL, protocols(false));
    page(kOperation);
    // The main choice is submitted under the label of its control and reaches the operation under
    // the protocol attribute's name. The other pairs keep their names and follow in the order they
    // were submitted.
    VEKSAL::DetailsPtr result = execute(kOperation, pairs({{kMain, kDirect}, {kCount, "ATTR_VALUE_TARGET_COUNT_4"},
                                                           {"ATTR_NAME_SOMETHING_ELSE", "x"}}));
    EXPECT_EQ(performed(), std::vector<std::string>({run(controller, std::string(kProtocol) + "=" + kDirect + " " + kCount +
                                                                         "=ATTR_VALUE_TARGET_COUNT_4 ATTR_NAME_SOMETHING_ELSE=x")}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL_EXECUTE_SUCCESS;");

    // A target count travels with SGPIO too; the operation judges it.
    performed().clear();
    execute(kOperation, pairs({{kMain, kSgpio}, {kCount, "ATTR_VALUE_TARGET_COUNT_2"}}));
    EXPECT_EQ(performed(), std::vector<std::string>({run(controller, std::string(kProtocol) + "=" + kSgpio + " " + kCount +
                                                                         "=ATTR_VALUE_TARGET_COUNT_2")}));

    // An answer without a status and a failed answer are told apart: the first gives a fixed text,
    // the second hands on its own reason, "R".
    answer(controller, PROTOCOL, "nostatus");
    EXPECT_EQ(messages(execute(kOperation, pairs({{kMain, kSgpio}}))), "ERROR STR_ERROR_VERIFY_STATUS;");
    answer(controller, PROTOCOL, "fail:R");
    EXPECT_EQ(messages(execute(kOperation, pairs({{kMain, kSgpio}}))), "ERROR R;");
    set(controller, "gone", "1");
    performed().clear();
    EXPECT_EQ(messages(execute(kOperation, pairs({{kMain, kSgpio}}))), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    // The list was emptied just before, so this proves that a vanished controller is noticed
    // before the operation is sent.
    EXPECT_TRUE(performed().empty());
}

TEST_F(BackplaneProtocol, PortByPortWithAndWithoutTargetCounts) {
    for (const DevicePtr& port : ports)
        offer(port, PROTOCOL, protocols(false));
    const std::string direct = std::string(kProtocol) + "=" + kDirect;
    // Each case lists the submitted pairs and the calls they must cause. A count is sent along
    // with direct attach alone: without one the argument goes out empty, and next to SGPIO it is
    // dropped. The count may stand before its protocol, and of two protocols for one port the
    // first counts.
    const struct {
        const char* what;
        VEKSAL::NameValueList submitted;
        std::vector<std::string> runs;
    } cases[] = {
        {"1I only", pairs({{kMain, kSeparately}, {kPrefix + "1I", kSgpio}}), {run(ports[0], std::string(kProtocol) + "=" + kSgpio)}},
        {"nothing per port", pairs({{kMain, kSeparately}}), {}},
        {"direct with count", pairs({{kMain, kSeparately}, {kCountPrefix + "1I", "ATTR_VALUE_TARGET_COUNT_4"}, {kPrefix + "1I", kDirect}}),
         {run(ports[0], direct + " " + kCount + "=ATTR_VALUE_TARGET_COUNT_4")}},
        {"direct without count", pairs({{kMain, kSeparately}, {kPrefix + "2I", kDirect}}), {run(ports[1], direct + " " + kCount + "=")}},
        {"count without direct", pairs({{kMain, kSeparately}, {kPrefix + "3I", kSgpio}, {kCountPrefix + "3I", "ATTR_VALUE_TARGET_COUNT_4"}}),
         {run(ports[2], std::string(kProtocol) + "=" + kSgpio)}},
        {"lower index wins", pairs({{kMain, kSeparately}, {kPrefix + "1I", kSgpio}, {kPrefix + "1I", kDirect}}),
         {run(ports[0], std::string(kProtocol) + "=" + kSgpio)}},
    };
    for (const auto& c : cases) {
        // The record grows from call to call, so it is emptied before each case.
        performed().clear();
        const VEKSAL::DetailsPtr result = execute(kOperation, c.submitted);
        EXPECT_EQ(performed(), c.runs) << c.what;
        // Success is reported for every case, including the one that names no port and performs
        // nothing.
        EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL_EXECUTE_SUCCESS;") << c.what;
    }
}

TEST_F(BackplaneProtocol, PortFailuresReportedAndNamesOfNoPortIgnored) {
    offer(ports[0], PROTOCOL, protocols(false));
    offer(ports[2], PROTOCOL, protocols(false));
    answer(ports[0], PROTOCOL, "fail:ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR");
    answer(ports[2], PROTOCOL, "nostatus");
    // 2I lacks the operation; "1" is no port id; the bare prefix names none.
    const VEKSAL::DetailsPtr result = execute(
        kOperation, pairs({{kMain, kSeparately}, {kPrefix + "1I", kSgpio}, {kPrefix + "2I", kSgpio}, {kPrefix + "3I", kSgpio},
                           {kPrefix + "1", kSgpio}, {kPrefix, kSgpio}}));
    // Five port names are submitted but just 1I and 3I match a port that offers the operation.
    EXPECT_EQ(performed().size(), 2u);
    // Both failures share one error message, each behind its port name. The unknown error reported
    // by 1I is followed by the text for a device no longer valid. The missing status of 3I becomes
    // an unknown error without that addition, unlike the verify text used for the whole
    // controller.
    EXPECT_EQ(messages(result), "ERROR STR_PORT_NAME_X|Port 1I ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR "
                                "STR_ERROR_DEVICE_NO_LONGER_VALID STR_PORT_NAME_X|Port 3I "
                                "ATTR_VALUE_OPERATION_FAILURE_REASON_UNKNOWN_ERROR;");
    EXPECT_EQ(buttonsOf(result), "STR_DISMISS/Refresh*;");
    EXPECT_EQ(result->resultKind, "ExecutedWithError");
}

} // namespace
