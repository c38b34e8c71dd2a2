// Operation pages of the browsing layer submitted through its public calls on
// the simulated host: the page, its execution and result, the change seen
// after re-enumeration and in the state file, and the submissions and
// operations that are refused before anything runs.

#include <unistd.h>

#include <cstdio>

#include "browsing/operations/SALOperationAPI.h"
#include "browsing/operations/SALOperationHandler.h"
#include "tests/browsing/OperationText.h"
#include "browsing/core/SALPerform.h"
#include "common/ControllerSupport.h"
#include "tests/browsing/BrowsingScenarioFixture.h"
#include "tests/common/OtherProcess.h"
#include "tests/storage/schema/SchemaTestKinds.h"

namespace {

using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;

const char* const kSetName = "OPERATION_WRITE_SET_LOGICAL_DRIVE_NAME";
const char* const kDeleteDrive = "OPERATION_WRITE_DELETE_LOGICAL_DRIVE";

using OperationText::messages;

using BrowsingScenarioFixture::pairs;

// The browsing scenario with serials and PCI domains of this process: the controller locks
// that the operations take are not those of a test running beside it.
Sim::Scenario ownControllers() {
    Sim::Scenario scenario = BrowsingScenarioFixture::load("browsing.json");
    char domain[8];
    std::snprintf(domain, sizeof(domain), "%04x", static_cast<unsigned int>(::getpid()) & 0xffffu);
    for (Sim::Controller& controller : scenario.controllers) {
        controller.serial += "-" + std::to_string(::getpid());
        if (controller.pci.address.size() > 4)
            controller.pci.address.replace(0, 4, domain);
    }
    return scenario;
}

class OperationAPI : public BrowsingScenarioFixture::Fixture {
protected:
    OperationAPI() : BrowsingScenarioFixture::Fixture(ownControllers()) {}

    void SetUp() override {
        BrowsingScenarioFixture::Fixture::SetUp();
        const Common::vector<std::string> controllers = listed("TypeDravinController");
        other = controllers[0];
        controller = controllers[1];  // BR-MAIN
        select(controller);
        drives = listed("TypeLogicalDrive");
        ASSERT_EQ(drives.size(), 4u);
        lastDrive = drives[3];
    }

    // The tree enumerated afresh, the controller selected again.
    void reenumerate() {
        manager().Rescan();
        listed("TypeDravinController");
        select(controller);
        listed("TypeLogicalDrive");
    }

    std::string nameOf(const std::string& id) {
        Common::shared_ptr<Core::Device> drive = manager().GetDevicePtr(id);
        return drive.get() ? drive->getValueFor("ATTR_NAME_LOGICAL_DRIVE_NAME") : std::string("<gone>");
    }

    std::string controller;
    std::string other;
    Common::vector<std::string> drives;
    std::string lastDrive;
};

TEST_F(OperationAPI, SetNameRunsAndIsSeenAfterReenumerationAndInTheState) {
    DetailsPtr page = pageOn(drives[0], kSetName);
    ASSERT_TRUE(page->HasControl("ATTR_NAME_LOGICAL_DRIVE_NAME", false));
    ASSERT_EQ(page->buttons.size(), 2u);
    EXPECT_EQ(page->buttons[0].operation, kSetName);

    NameValueList submitted = pairs({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "Vault"}});
    DetailsPtr result = VEKSAL::SALExecuteOperation(submitted);
    EXPECT_EQ(result->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(messages(result), "NOTE STR_SET_LOGICAL_DRIVE_NAME_SUCCESS;");
    EXPECT_EQ(result->deviceId, drives[0]);
    ASSERT_EQ(result->buttons.size(), 1u);
    EXPECT_EQ(result->buttons[0].action, "Dismiss");
    EXPECT_EQ(result->invalidateTypes.size(), 19u);

    reenumerate();
    EXPECT_EQ(nameOf(drives[0]), "Vault");
    EXPECT_NE(state().find("Vault"), std::string::npos);
}

TEST_F(OperationAPI, DeleteAsksNothingAndTheDriveIsGone) {
    DetailsPtr page = pageOn(lastDrive, kDeleteDrive);
    ASSERT_EQ(page->buttons.size(), 2u);
    EXPECT_EQ(page->buttons[0].label, "STR_YES");
    EXPECT_TRUE(page->buttons[1].isDefault);
    const std::string before = state();

    NameValueList none;
    DetailsPtr result = VEKSAL::SALExecuteOperation(none);
    EXPECT_EQ(result->resultKind, "ExecutedDelete");
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");
    EXPECT_EQ(result->deviceId, "");

    reenumerate();
    EXPECT_EQ(listed("TypeLogicalDrive").size(), 3u);
    EXPECT_NE(state(), before);
}

TEST_F(OperationAPI, ThePageHandedOutIsTheCurrentPageItself) {
    DetailsPtr page = pageOn(drives[0], kSetName);
    EXPECT_EQ(page.get(), VEKSAL_PRIVATE::SALGlobals.m_operationDetails.get());
    NameValueList submitted = pairs({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "Same"}});
    DetailsPtr result = VEKSAL::SALExecuteOperation(submitted);
    EXPECT_EQ(result.get(), VEKSAL_PRIVATE::SALGlobals.m_operationDetails.get());
    // A caller's change to its page is the layer's: the next submission follows it.
    pageOn(lastDrive, kSetName)->operationName = kDeleteDrive;
    NameValueList none;
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(none)), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");
    reenumerate();
    EXPECT_EQ(nameOf(drives[0]), "Same");
    EXPECT_EQ(listed("TypeLogicalDrive").size(), 3u);
}

// A pair named for an in-process handle goes to the handler like any other:
// no operation takes a handle from text, so the address steers nothing.
TEST_F(OperationAPI, HandleArgumentsGoToTheHandlerWhereNoTextServesAsAnAddress) {
    pageOn(lastDrive, kSetName);
    NameValueList submitted = pairs({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "x"}, {"ATTR_NAME_BUFFER_ADDRESS", "140737488355328"}});
    DetailsPtr answer = VEKSAL::SALExecuteOperation(submitted);
    EXPECT_NE(answer->resultKind, "ResubmitNeeded");
    EXPECT_EQ(answer->operationName, kSetName);
    reenumerate();
    EXPECT_EQ(nameOf(lastDrive), "x");
}

// Pairs the page did not offer go to the handler as submitted: its rules
// and the controller judge them.
TEST_F(OperationAPI, PairsThePageDidNotOfferGoToTheHandler) {
    const struct {
        const char* what;
        const char* operation;
        bool onArray;
        NameValueList submitted;
        const char* resultKind;
        const char* messagesStart;
    } cases[] = {
        {"unknown name", kSetName, false, pairs({{"ATTR_NAME_BOGUS", "x"}}), "ExecutedWithError",
         "ERROR ATTR_VALUE_STATUS_ARGUMENT_MISSING;"},
        // The controller operation stores the first 64 characters.
        {"text beyond its length", kSetName, false, pairs({{"ATTR_NAME_LOGICAL_DRIVE_NAME", std::string(65, 'n')}}),
         "ExecutedWithMessage", "NOTE STR_SET_LOGICAL_DRIVE_NAME_SUCCESS;"},
        {"value not offered", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", true, pairs({{"ATTR_NAME_RAID", "ATTR_VALUE_RAID_6"}}),
         "ExecutedWithError", "ERROR ATTR_VALUE_OPERATION_FAILURE_REASON_SIZE_TOO_SMALL;"},
        // The caching array's own rules ask on the current page.
        {"ConfirmExecute of no button", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", true,
         pairs({{"Button", "ConfirmExecute"}, {"Op", "OPERATION_WRITE_CREATE_CACHING_ARRAY"}}), "ConfirmNeeded",
         "CONFIRM STR_WARNING_CACHORA_DISABLED_FEATURES_1 "},
    };
    select(controller);
    const std::string array = listed("TypeLogicalArray")[0];
    for (const auto& c : cases) {
        pageOn(c.onArray ? array : lastDrive, c.operation);
        NameValueList submitted = c.submitted;
        DetailsPtr answer = VEKSAL::SALExecuteOperation(submitted);
        EXPECT_EQ(answer->resultKind, c.resultKind) << c.what;
        EXPECT_EQ(messages(answer).rfind(c.messagesStart, 0), 0u) << c.what << ": " << messages(answer);
        EXPECT_EQ(answer->operationName, c.operation) << c.what;
    }
    reenumerate();
    EXPECT_EQ(nameOf(lastDrive), std::string(64, 'n'));
}

// Routing reads the pairs its row names; a submission without them gains
// empty pairs in the caller's list at those positions.
TEST_F(OperationAPI, AShortSubmissionGainsTheEmptyPairsItsRouteReads) {
    const struct {
        const char* operation;
        bool onArray;
        NameValueList submitted;
        const char* pairsAfter;
        const char* pageAfter;
    } cases[] = {
        {"OPERATION_WRITE_ERASE_DRIVES", false, NameValueList(), "=;", "OPERATION_WRITE_ERASE_DRIVES"},
        {"OPERATION_WRITE_STOP_DRIVES_ERASE", false, NameValueList(), "=;", "OPERATION_WRITE_STOP_DRIVES_ERASE"},
        {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", true, pairs({{"Button", "ConfirmExecute"}}),
         "Button=ConfirmExecute;=;", ""},
        {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", true, pairs({{"Button", "OPERATION_WRITE_MANAGE_SPARE_DRIVE"}}),
         "Button=OPERATION_WRITE_MANAGE_SPARE_DRIVE;", "OPERATION_WRITE_MANAGE_SPARE_DRIVE"},
    };
    select(controller);
    const std::string array = listed("TypeLogicalArray")[0];
    const std::string before = state();
    for (const auto& c : cases) {
        pageOn(c.onArray ? array : lastDrive, c.operation);
        NameValueList submitted = c.submitted;
        DetailsPtr answer = VEKSAL::SALExecuteOperation(submitted);
        std::string after;
        for (const NameValue& pair : submitted)
            after += pair.first + "=" + pair.second + ";";
        EXPECT_EQ(after, c.pairsAfter) << c.operation;
        EXPECT_EQ(answer->operationName, c.pageAfter) << c.operation;
    }
    EXPECT_EQ(state(), before);
}

TEST_F(OperationAPI, WithoutAPageOrWithAStaleTargetNothingRuns) {
    const std::string before = state();
    NameValueList none;

    VEKSAL::SALCancelOperation();
    DetailsPtr noPage = VEKSAL::SALExecuteOperation(none);
    EXPECT_EQ(noPage->resultKind, "ExecutedWithError");
    EXPECT_EQ(messages(noPage), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");

    // A page whose target is no longer registered: the handler has no device.
    pageOn(lastDrive, kDeleteDrive);
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.push_back("AC:0,LD:99");
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(none)), "ERROR STR_ERROR_DEVICE_NO_LONGER_VALID;");
    EXPECT_EQ(state(), before);
}

// The raw pass-through operations take their request only as an in-process
// pointer: a request submitted as text goes to their handler and sends
// nothing.
TEST_F(OperationAPI, PassThroughOperationsGoToTheirHandlerAndATextRequestSendsNothing) {
    const std::string before = state();
    for (const char* name : {"OPERATION_WRITE_BMIC_COMMAND", "OPERATION_WRITE_SCSI_COMMAND", "OPERATION_READ_SCSI_COMMAND"}) {
        pageOn(controller, name);
        NameValueList request = pairs({{"ATTR_NAME_SCSI_REQUEST", "4096"}, {"ATTR_NAME_BMIC_REQUEST", "4096"}});
        DetailsPtr answer = VEKSAL::SALExecuteOperation(request);
        EXPECT_NE(answer->resultKind, "ResubmitNeeded") << name;
        EXPECT_NE(messages(answer), "") << name;
    }
    EXPECT_EQ(state(), before);
}

// The enumeration checks the controller's lock; a page already obtained is
// executed on a target of any controller, locked by another instance or not.
TEST_F(OperationAPI, ExecutionTakesTheTargetOfThePageWhateverTheMasterOrItsLock) {
    pageOn(lastDrive, kDeleteDrive);
    select(other);
    NameValueList none;
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(none)), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");

    select(controller);
    const std::string third = listed("TypeLogicalDrive")[2];
    pageOn(third, kDeleteDrive);
    Common::shared_ptr<Core::Device> ctrl = manager().GetDevicePtr(controller);
    VEKCOMMON::UnlockController(ctrl);
    OtherProcess holder([ctrl](OtherProcess& self) {
        if (!VEKCOMMON::TryLockController(ctrl))
            ::_exit(1);
        self.ready();
        self.awaitGo();
        VEKCOMMON::UnlockController(ctrl);
    });
    ASSERT_TRUE(holder.waitReady());
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(none)), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");
    EXPECT_EQ(holder.finish(), 0);
    reenumerate();
    EXPECT_EQ(listed("TypeLogicalDrive").size(), 2u);
}

TEST_F(OperationAPI, TheHandlerHoldingTheLastReferenceReleasesTheDevice) {
    const std::string id = "T:1";
    manager().RegisterDevice(id, TestKinds::plain("ATTR_VALUE_TYPE_LOGICAL_DRIVE", "held"));
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.push_back(id);
    VEKSAL::HandlerPtr handler = VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(kDeleteDrive);
    ASSERT_TRUE(handler->device().get());
    manager().RegisterDevice(id, TestKinds::plain("ATTR_VALUE_TYPE_LOGICAL_DRIVE", "other"));
    EXPECT_EQ(handler->device().use_count(), 1u);
    NameValueList submitted = pairs({{"A", "1"}});
    DetailsPtr page(new VEKSAL::OperationDetails(kDeleteDrive));
    EXPECT_TRUE(handler->ValidateParameters(submitted, page));
    handler = VEKSAL::HandlerPtr();  // the device goes with the handler
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.clear();
}

} // namespace

namespace {

// "Confirmed" is read from the last pair alone, whatever pairs come before it.
TEST_F(OperationAPI, ConfirmedIsReadFromTheLastPairAlone) {
    pageOn(drives[0], kSetName);
    VEKSAL::DetailsPtr& kept = VEKSAL_PRIVATE::SALGlobals.m_operationDetails;
    kept->resultKind = "ConfirmNeeded";
    kept->parameters = pairs({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "Asked"}});
    NameValueList other = pairs({{"ATTR_NAME_LOGICAL_DRIVE_NAME", "Other"}, {"Confirmed", "Yes"}});
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(other)), "NOTE STR_SET_LOGICAL_DRIVE_NAME_SUCCESS;");
    reenumerate();
    EXPECT_EQ(nameOf(drives[0]), "Other");

    // Unasked, it goes the same way; not last, it is one more pair.
    pageOn(lastDrive, kDeleteDrive);
    NameValueList unasked = pairs({{"Confirmed", "Yes"}});
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(unasked)), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");
    pageOn(drives[0], kSetName);
    NameValueList notLast = pairs({{"Confirmed", "Yes"}, {"ATTR_NAME_LOGICAL_DRIVE_NAME", "Later"}});
    EXPECT_EQ(messages(VEKSAL::SALExecuteOperation(notLast)), "NOTE STR_SET_LOGICAL_DRIVE_NAME_SUCCESS;");
    reenumerate();
    EXPECT_EQ(listed("TypeLogicalDrive").size(), 3u);
    EXPECT_EQ(nameOf(drives[0]), "Later");
}

} // namespace
