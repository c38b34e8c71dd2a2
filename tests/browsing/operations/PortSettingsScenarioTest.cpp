// The controller-wide port handlers through the operation API on the
// simulated host: a controller whose ports (ids 0 to 3, named 1I, 2I, 3I and
// 1E) take modes, PHY limits and discovery protocols one by one, the change seen on the re-enumerated ports and in the state file.

#include "browsing/operations/SALOperationAPI.h"
#include "core/DeviceFinder.h"
#include "tests/browsing/PortHandlerTree.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

using OperationText::messages;
typedef Common::shared_ptr<Core::Device> DevicePtr;

class PortSettingsScenario : public BrowsingScenarioFixture::Fixture {
protected:
    // Names its own scenario file, the one in which the controllers BP-PORTS and BP-CRYPT are
    // looked up.
    PortSettingsScenario() : Fixture("../../tests/data/sim/browsing-ports.json") {}

    void SetUp() override {
        Fixture::SetUp();
        PortHandlerTree::enumerateAfresh();
        controller = controllerWithSerial("BP-PORTS");
        // A missing controller stops the test here, before an operation is submitted for it.
        ASSERT_FALSE(controller.empty());
        select(controller);
    }

    // submit() passes no operation name, so the operation it runs is the one selected here. Call
    // this before each submission.
    VEKSAL::DetailsPtr pageOf(const std::string& operation) {
        select(controller);
        VEKSAL::SALSelectOperation(operation);
        return VEKSAL::SALGetOperationDetails(operation);
    }
    // By value, so the call gets its own copy and a list from a const case table can be passed.
    VEKSAL::DetailsPtr submit(VEKSAL::NameValueList submitted) { return VEKSAL::SALExecuteOperation(submitted); }
    static VEKSAL::NameValueList pairs(std::initializer_list<VEKSAL::NameValue> list) { return PortHandlerTree::pairs(list); }

    // The port of the name below the controller, after a fresh enumeration.
    DevicePtr port(const std::string& name) {
        // Without the rescan and the new listing, the attributes read could be those of the tree
        // as it stood before the operation.
        manager().Rescan();
        listed("TypeDravinController");
        select(controller);
        Core::DeviceFinder finder(manager().GetDevicePtr(controller));
        finder.AddAttribute(Core::Attribute("ATTR_NAME_PORT_NAME", Core::AttributeValue(name)));
        DevicePtr found = finder.find(Core::DeviceFinder::DOWN);
        // EXPECT does not leave the method, and the callers dereference the result at once. A miss
        // is therefore reported here and answered with a plain device instead of a null pointer.
        EXPECT_TRUE(found.get()) << name;
        return found.get() ? found : DevicePtr(new TestKinds::Plain("ATTR_VALUE_TYPE_PORT", "none"));
    }
    std::string controller;
};

// Every name ends in a semicolon, the last one too, so one comparison covers both the number and
// the order of the controls.
std::string names(const VEKSAL::OperationControls& controls) {
    std::string out;
    for (const VEKSAL::OperationControl& control : controls)
        out += control.name + ";";
    return out;
}

TEST_F(PortSettingsScenario, PortModesSetPortByPort) {
    const VEKSAL::DetailsPtr page = pageOf("OPERATION_WRITE_SET_ALL_PORTS_MODE");
    ASSERT_EQ(page->controls.size(), 1u);
    const VEKSAL::OperationControl& main = page->controls[0];
    EXPECT_EQ(main.GetDefaultValue(), "STR_SET_PORT_MODE_SET_TYPE_SEPARATELY");
    EXPECT_EQ(names(main.GetChildControls("STR_SET_PORT_MODE_SET_TYPE_SEPARATELY")),
              "STR_SEL_PORT_MODE_FOR_PORT_0;STR_SEL_PORT_MODE_FOR_PORT_1;STR_SEL_PORT_MODE_FOR_PORT_2;"
              "STR_SEL_PORT_MODE_FOR_PORT_3;");
    // Port 3I is the boot connector.
    EXPECT_EQ(main.GetChildControls("STR_SET_PORT_MODE_SET_TYPE_SEPARATELY")[2].label,
              "STR_SEL_PORT_MODE_FOR_PORT_X|3I (Boot Port)");
    // Taken after the page was opened, so the difference found at the end comes from the
    // submission.
    const std::string before = state();

    // Port ids count from 0 and the names from 1I, so FOR_PORT_2 means 3I. The other ports are
    // left out of the submission, and the check on 2I shows that they are not switched along with
    // it.
    const VEKSAL::DetailsPtr result = submit(pairs({{"STR_SEL_PORT_MODE_SET_TYPE", "STR_SET_PORT_MODE_SET_TYPE_SEPARATELY"},
                                              {"STR_SEL_PORT_MODE_FOR_PORT_2", "ATTR_VALUE_PORT_MODE_HBA"}}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
    // The new mode is read as a pending one, under a value name of its own: PORT_MODE_HBA is
    // submitted and PENDING_PORT_MODE_HBA comes back.
    EXPECT_EQ(port("3I")->getValueFor("ATTR_NAME_PENDING_PORT_MODE"), "ATTR_VALUE_PENDING_PORT_MODE_HBA");
    EXPECT_NE(port("2I")->getValueFor("ATTR_NAME_PENDING_PORT_MODE"), "ATTR_VALUE_PENDING_PORT_MODE_HBA");
    EXPECT_NE(state(), before);
}

TEST_F(PortSettingsScenario, PhyLimitOfOnePort) {
    const VEKSAL::DetailsPtr page = pageOf("OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT");
    ASSERT_EQ(page->controls.size(), 1u);
    const VEKSAL::OperationControls perPort = page->controls[0].GetChildControls("STR_SET_PORT_PHY_RATE_SET_TYPE_SEPARATELY");
    ASSERT_FALSE(perPort.empty());
    // FOR_PORT_0 is port 1I. The value read back is spelled differently from the one submitted:
    // PORT_PHY_LIMIT_6GB becomes PORT_PHY_RATE_MAX_LIMIT_6GB on the port.
    const VEKSAL::DetailsPtr result = submit(pairs({{"STR_SEL_PORT_PHY_LIMIT_SET_TYPE", "STR_SET_PORT_PHY_RATE_SET_TYPE_SEPARATELY"},
                                              {"STR_SEL_PORT_PHY_RATE_FOR_PORT_0", "ATTR_VALUE_PORT_PHY_LIMIT_6GB"}}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS_PHY_RATE;");
    EXPECT_EQ(port("1I")->getValueFor("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT"), "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB");
    EXPECT_NE(port("2I")->getValueFor("ATTR_NAME_PORT_PHY_RATE_MAX_LIMIT"), "ATTR_VALUE_PORT_PHY_RATE_MAX_LIMIT_6GB");
}

} // namespace

namespace {

// Runs the inherited helpers on BP-CRYPT. pageOf() and port() read the controller member, so
// replacing it in the setup is enough to redirect them.
class EncryptedPortsScenario : public PortSettingsScenario {
protected:
    void SetUp() override {
        PortSettingsScenario::SetUp();
        // The base setup leaves BP-PORTS selected, so the selection is cleared before the
        // controllers are listed.
        select("");
        for (const std::string& id : listed("TypeDravinController")) {
            DevicePtr device = manager().GetDevicePtr(id);
            if (device.get() && device->getValueFor("ATTR_NAME_CONTROLLER_SERIAL_NUMBER") == "BP-CRYPT")
                controller = id;
        }
        select(controller);
    }
};

// Every port of this controller is settable and port 2I, which holds an
// array, offers no HBA mode (nor does the controller): HBA for every port
// submitted is refused and nothing is written; one port in RAID mode runs.
TEST_F(EncryptedPortsScenario, EveryPortToHbaIsRefused) {
    const char* const hba = "ATTR_VALUE_PORT_MODE_HBA";
    const VEKSAL::NameValue separately("STR_SEL_PORT_MODE_SET_TYPE", "STR_SET_PORT_MODE_SET_TYPE_SEPARATELY");
    // The refused case names ports 0, 2 and 3 because port 1, which is 2I, has no HBA mode to ask
    // for: every port that could go to HBA does. The accepted case also sends port 0 to HBA but
    // puts port 1 in the other mode, so HBA on one port is not what gets refused.
    const struct {
        VEKSAL::NameValueList submitted;
        bool refused;
    } cases[] = {
        {pairs({separately, {"STR_SEL_PORT_MODE_FOR_PORT_0", hba}, {"STR_SEL_PORT_MODE_FOR_PORT_2", hba},
                {"STR_SEL_PORT_MODE_FOR_PORT_3", hba}}),
         true},
        {pairs({separately, {"STR_SEL_PORT_MODE_FOR_PORT_0", hba}, {"STR_SEL_PORT_MODE_FOR_PORT_1", "ATTR_VALUE_PORT_MODE_DRAVIN"}}),
         false},
    };
    for (const auto& c : cases) {
        pageOf("OPERATION_WRITE_SET_ALL_PORTS_MODE");
        // Read after the page is opened and for each case anew, since the accepted case changes
        // the state.
        const std::string before = state();
        const VEKSAL::DetailsPtr result = submit(c.submitted);
        if (c.refused) {
            EXPECT_EQ(messages(result), "ERROR ATTR_VALUE_OPERATION_FAILURE_REASON_ENCRYPTION_CONFIGURED;");
            // The whole state is compared, so a write to just one of the three ports before the
            // refusal would show.
            EXPECT_EQ(state(), before);
        } else {
            EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_PORTS_EXECUTE_SUCCESS;");
            EXPECT_EQ(port("1I")->getValueFor("ATTR_NAME_PENDING_PORT_MODE"), "ATTR_VALUE_PENDING_PORT_MODE_HBA");
        }
    }
}

} // namespace

namespace {

// Direct attach with its target count for port 1I, then for the whole
// controller: the page's own target count goes with it.
TEST_F(PortSettingsScenario, DiscoveryProtocolWithTargetCounts) {
    const char* const direct = "ATTR_VALUE_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL_DIRECT_ATTACH";
    pageOf("OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL");
    std::string before = state();
    // X0 in the control names is port id 0, so 1I. The protocol and its target count travel as two
    // separate pairs.
    VEKSAL::DetailsPtr result = submit(pairs({{"STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_OPTIONS", "STR_SET_BACKPLANE_DISCOVERY_PROTOCOL_SEPARATELY"},
                                              {"STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_FOR_PORT_X0", direct},
                                              {"STR_SEL_TARGET_COUNT_FOR_PORT_X0", "ATTR_VALUE_TARGET_COUNT_4"}}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL_EXECUTE_SUCCESS;");
    EXPECT_NE(state(), before);
    EXPECT_EQ(port("1I")->getValueFor("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL"), direct);
    EXPECT_NE(port("2I")->getValueFor("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL"), direct);

    pageOf("OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL");
    // Taken again, because the first submission has already changed the state and the old text
    // would differ in any case.
    before = state();
    // Direct attach is now the value of the page's main control, so the count goes under the plain
    // ATTR_NAME_TARGET_COUNT instead of a per-port name. The check is on 2I because the first
    // round left it without direct attach; 1I has it already and would prove nothing.
    result = submit(pairs({{"STR_SEL_BACKPLANE_DISCOVERY_PROTOCOL_OPTIONS", direct}, {"ATTR_NAME_TARGET_COUNT", "ATTR_VALUE_TARGET_COUNT_2"}}));
    EXPECT_EQ(messages(result), "NOTE STR_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL_EXECUTE_SUCCESS;");
    EXPECT_NE(state(), before);
    EXPECT_EQ(port("2I")->getValueFor("ATTR_NAME_BP_NEXT_REBOOT_DISCOVERY_PROTOCOL"), direct);
}

} // namespace
