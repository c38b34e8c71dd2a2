// The drive erase handlers through the operation API on the simulated host:
// unassigned drives grouped by their erase patterns and erased with the
// chosen one, and a running erase stopped, seen on the re-enumerated drives
// and in the state file.

#include "browsing/operations/SALOperationAPI.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/PortHandlerTree.h"

namespace {

using OperationText::messages;
using PortHandlerTree::pairs;
typedef Common::shared_ptr<Core::Device> DevicePtr;

class EraseScenario : public BrowsingScenarioFixture::Fixture {
protected:
    EraseScenario() : Fixture("../../tests/data/sim/browsing-ports.json") {}

    void SetUp() override {
        Fixture::SetUp();
        PortHandlerTree::enumerateAfresh();
        controller = controllerWithSerial("BP-ERASE");
        ASSERT_FALSE(controller.empty());
        select(controller);
        listed("TypePhysicalDrive");
    }

    // The drive in the bay after a fresh enumeration.
    DevicePtr reread(unsigned int bay) {
        manager().Rescan();
        listed("TypeDravinController");
        DevicePtr found = manager().GetDevicePtr(drive(bay));
        EXPECT_TRUE(found.get()) << bay;
        return found.get() ? found : DevicePtr(new TestKinds::Plain("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "none"));
    }
    // The id of the drive in the bay, the controller's drives listed in bay order.
    std::string drive(unsigned int bay) {
        select(controller);
        const Common::vector<std::string> drives = listed("TypePhysicalDrive");
        EXPECT_GE(drives.size(), bay);
        return drives.size() >= bay ? drives[bay - 1] : std::string();
    }
    VEKSAL::DetailsPtr pageFor(const std::vector<std::string>& ids, const std::string& operation) {
        select(controller);
        Common::vector<std::string> list;
        for (const std::string& id : ids)
            list.push_back(id);
        EXPECT_TRUE(VEKSAL::SALSelectDevices(list));
        VEKSAL::SALSelectOperation(operation);
        return VEKSAL::SALGetOperationDetails(operation);
    }
    // Submits the pairs, answering a question with yes.
    VEKSAL::DetailsPtr submit(VEKSAL::NameValueList submitted) {
        VEKSAL::DetailsPtr result = VEKSAL::SALExecuteOperation(submitted);
        if (result->resultKind == "ConfirmNeeded") {
            submitted.push_back(VEKSAL::NameValue("Confirmed", "Yes"));
            result = VEKSAL::SALExecuteOperation(submitted);
        }
        return result;
    }
    std::string controller;
};

TEST_F(EraseScenario, UnassignedDrivesShareAGroupAndAreErased) {
    const std::string third = drive(3), fifth = drive(5);
    const VEKSAL::DetailsPtr page = pageFor({third, fifth}, "OPERATION_WRITE_ERASE_DRIVES");
    ASSERT_EQ(page->controls.size(), 1u);
    EXPECT_EQ(page->controls[0].GetAtrributeValue("CONTAINED_DEVICES"), third + "|" + fifth);
    EXPECT_EQ(page->controls[0].GetDefaultValue(), "ATTR_VALUE_ERASE_PATTERN_4");
    const std::string before = state();

    const VEKSAL::DetailsPtr result = submit(pairs({{"STR_SEL_ERASE_TYPE_GROUP0", "ATTR_VALUE_ERASE_PATTERN_2"}}));
    EXPECT_EQ(messages(result).find("ERROR"), std::string::npos) << messages(result);
    EXPECT_NE(state(), before);
    // The third drive's erase is done at once; the fifth one still reads.
    EXPECT_EQ(reread(3)->getValueFor("ATTR_NAME_ERASE_STATUS"), "ATTR_VALUE_ERASE_STATUS_COMPLETED");
    EXPECT_EQ(reread(5)->getValueFor("ATTR_NAME_ERASE_STATUS"), "ATTR_VALUE_ERASE_STATUS_ERASING");

    // The erased drive returns to use; the erasing one is passed over.
    pageFor({drive(3), drive(5)}, "OPERATION_WRITE_ENABLE_ERASED_DRIVES");
    const VEKSAL::DetailsPtr enabled = submit(pairs({{"Button", "Execute"}}));
    EXPECT_EQ(messages(enabled).find("ERROR"), std::string::npos) << messages(enabled);
    EXPECT_NE(reread(3)->getValueFor("ATTR_NAME_STATUS"), "ATTR_VALUE_STATUS_ERASE_COMPLETED");
    EXPECT_EQ(reread(5)->getValueFor("ATTR_NAME_ERASE_STATUS"), "ATTR_VALUE_ERASE_STATUS_ERASING");
}

TEST_F(EraseScenario, ARunningEraseStops) {
    const std::string seventh = drive(7);
    ASSERT_EQ(manager().GetDevicePtr(seventh)->getValueFor("ATTR_NAME_ERASE_STATUS"), "ATTR_VALUE_ERASE_STATUS_ERASING");
    // The third drive is erasing nothing: it is passed over without a message.
    pageFor({seventh, drive(3)}, "OPERATION_WRITE_STOP_DRIVES_ERASE");
    const std::string before = state();
    const VEKSAL::DetailsPtr result = submit(pairs({{"Button", "Execute"}}));
    EXPECT_EQ(messages(result).find("ERROR"), std::string::npos) << messages(result);
    EXPECT_NE(state(), before);
    EXPECT_EQ(reread(7)->getValueFor("ATTR_NAME_ERASE_STATUS"), "ATTR_VALUE_ERASE_STATUS_ABORTED");
}

} // namespace
