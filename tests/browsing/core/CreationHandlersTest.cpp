// Array and logical-drive creation through the operation API on the
// simulated host: the drive selector, the logical-drive page of the new
// array, its Cancel that deletes the empty array, and the page after a new
// logical drive; each change seen after re-enumeration and in the state.

#include "browsing/core/SALGlobals.h"
#include "browsing/operations/SALOperationHandler.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using OperationText::messages;

const char* const kCreateArray = "OPERATION_WRITE_CREATE_ARRAY";
const char* const kCreateDrive = "OPERATION_WRITE_CREATE_LOGICAL_DRIVE";

class CreationHandlers : public Fixture {
protected:
    // The new array of the first two offered drives, submitted through the
    // page's own drive selector.
    DetailsPtr createArray() {
        DetailsPtr page = pageOn(controller, kCreateArray);
        EXPECT_EQ(page->controls.size(), 1u);
        NameValueList chosen;
        chosen.push_back(NameValue(page->controls[0].name, page->controls[0].values[0] + "|" +
                                                               page->controls[0].values[1]));
        DetailsPtr result = submit(chosen);
        EXPECT_EQ(result->operationName, kCreateDrive) << messages(result);
        return result;
    }

    static std::string operationDevice() {
        const Common::vector<std::string>& ids = VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds;
        return ids.size() == 1 ? ids[0] : std::string("<not one>");
    }
};

TEST_F(CreationHandlers, TheDriveSelectorOffersTheUnassignedDrivesByInterface) {
    DetailsPtr page = pageOn(controller, kCreateArray);
    ASSERT_EQ(page->controls.size(), 1u);
    const VEKSAL::OperationControl& selector = page->controls[0];
    EXPECT_EQ(selector.name, "STR_MSG_SEL_PDRIVES_FOR_ARRAY");
    EXPECT_EQ(selector.GetAtrributeValue("CONTROL_TYPE"), "DriveSelector");
    EXPECT_EQ(selector.GetDefaultValue(), "ATTR_VALUE_INTERFACE_SAS");
    EXPECT_EQ(selector.GetAtrributeValue("MINIMUM_SELECTION"), "1");
    // Bays 10, 11 and 13 are SAS, 12 and 14 SATA: the interfaces in turn.
    ASSERT_EQ(selector.values.size(), 5u);
    EXPECT_EQ(device(selector.values[0])->getValueFor("ATTR_NAME_INTERFACE"), "ATTR_VALUE_INTERFACE_SAS");
    EXPECT_EQ(device(selector.values[4])->getValueFor("ATTR_NAME_INTERFACE"), "ATTR_VALUE_INTERFACE_SATA");
    EXPECT_FALSE(selector.filter.name.empty());
}

TEST_F(CreationHandlers, ADriveTheSelectorDidNotOfferIsLeftToTheController) {
    DetailsPtr page = pageOn(controller, kCreateArray);
    ASSERT_EQ(page->controls.size(), 1u);
    const std::string name = page->controls[0].name;
    const std::string first = page->controls[0].values[0];
    // Ids the selector did not offer, one of them naming no device at all:
    // the rules ask as for any drives, and the controller makes no array.
    for (const std::string& foreign : {std::string(controller + ",PD:99"), std::string("PD:NONE")}) {
        pageOn(controller, kCreateArray);
        NameValueList chosen;
        chosen.push_back(NameValue(name, first + "|" + foreign));
        EXPECT_EQ(submit(chosen)->resultKind, "ConfirmNeeded") << foreign;
        chosen.push_back(NameValue("Confirmed", "Yes"));
        DetailsPtr result = submit(chosen);
        EXPECT_EQ(result->resultKind, "ExecutedWithError") << foreign;
    }
    reenumerate();
    EXPECT_EQ(arrays.size(), 3u);
}

TEST_F(CreationHandlers, ANewArrayLandsOnItsLogicalDrivePage) {
    DetailsPtr result = createArray();
    reenumerate();
    ASSERT_EQ(arrays.size(), 4u);
    // The one operation device is the new array, still without drives.
    Common::shared_ptr<Core::Device> created = device(operationDevice());
    ASSERT_TRUE(created.get());
    EXPECT_EQ(created->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_ARRAY");
    for (const std::string& drive : drives)
        EXPECT_NE(arrayOf(drive), operationDevice());
    EXPECT_EQ(result->operationName, kCreateDrive);
    EXPECT_EQ(result->invalidateTypes.size(), 19u);
    ASSERT_FALSE(result->controls.empty());
    EXPECT_EQ(result->controls[0].name, "ATTR_NAME_RAID");
    // An empty array: Cancel offers to delete it after two questions.
    EXPECT_EQ(buttons(result), "OPERATION_WRITE_CREATE_LOGICAL_DRIVE/Execute/OPERATION_WRITE_CREATE_LOGICAL_DRIVE*;"
                               "STR_CANCEL/ConfirmExecute/OPERATION_WRITE_DELETE_ARRAY;");
    ASSERT_EQ(result->buttons[1].messages.size(), 2u);
    EXPECT_EQ(result->buttons[1].messages[0].type, "CONFIRM");
    EXPECT_EQ(result->buttons[1].messages[0].texts[0], "STR_WARNING_DELETE_NEW_ARRAY_NO_LOGICAL_DRIVE");
    EXPECT_EQ(result->buttons[1].messages[1].type, "CONFIRMNOTE");
    EXPECT_EQ(result->buttons[1].messages[1].texts[0], "STR_WARNING_DELETE_NEW_ARRAY_NO_LOGICAL_DRIVE_QUESTION");
}

TEST_F(CreationHandlers, CancelOnTheEmptyArrayDeletesItAfterConfirmation) {
    createArray();
    const std::string created = operationDevice();
    NameValueList cancel;
    cancel.push_back(NameValue("Button", VEKSAL::ButtonActionComfirmExecute));
    cancel.push_back(NameValue("Operation", "OPERATION_WRITE_DELETE_ARRAY"));
    DetailsPtr result = submit(cancel);
    EXPECT_EQ(result->resultKind, "ExecutedDelete") << messages(result);
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_ARRAY_SUCCESS;");
    reenumerate();
    EXPECT_EQ(arrays.size(), 3u);
    EXPECT_FALSE(device(created).get());
}

TEST_F(CreationHandlers, ANewLogicalDriveLeadsToItsArraysFollowUps) {
    createArray();
    NameValueList form;
    form.push_back(NameValue("ATTR_NAME_RAID", "ATTR_VALUE_RAID_1"));
    form.push_back(NameValue("ATTR_NAME_STRIPE_SIZE_KB", "256|256"));
    form.push_back(NameValue("ATTR_NAME_SECTORS", "32"));
    form.push_back(NameValue("ATTR_NAME_VOLUME_SIZE_KB", "100000000"));
    DetailsPtr result = submit(form);
    EXPECT_EQ(result->resultKind, "ExecutedWithMessage") << messages(result);
    EXPECT_EQ(messages(result), "NOTE STR_CREATE_LOGICAL_DRIVE_SUCCESSFUL;");
    EXPECT_EQ(result->invalidateTypes.size(), 19u);
    const std::string shown = operationDevice();
    // A follow-up button leads to its page on the new array.
    DetailsPtr next = VEKSAL::SALGetOperationDetails(kCreateDrive);
    EXPECT_EQ(buttons(next).find("ConfirmExecute"), std::string::npos) << buttons(next);

    reenumerate();
    ASSERT_FALSE(driveNumbered("4").empty());
    const std::string created = arrayOf(driveNumbered("4"));
    EXPECT_EQ(result->deviceId, created);
    EXPECT_EQ(shown, created);
    // The array now holds a logical drive: its follow-ups and a Dismiss.
    ASSERT_FALSE(result->buttons.empty());
    EXPECT_EQ(result->buttons[static_cast<unsigned int>(result->buttons.size() - 1)].label, "STR_DISMISS");
    EXPECT_TRUE(result->buttons[static_cast<unsigned int>(result->buttons.size() - 1)].isDefault);
    for (unsigned int i = 0; i + 1 < result->buttons.size(); ++i)
        EXPECT_EQ(result->buttons[i].action, "Execute");

    EXPECT_EQ(drives.size(), 5u);
    const std::string saved = state();
    EXPECT_NE(saved.find("\"id\": \"D\""), std::string::npos);
    EXPECT_NE(saved.find("\"label\": \"Logical Drive 5\""), std::string::npos);
}

} // namespace
