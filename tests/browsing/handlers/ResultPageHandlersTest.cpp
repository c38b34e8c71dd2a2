// The pages after a successful array creation, join, spare change and
// caching logical-drive creation, built on the handlers' scenario.

#include "browsing/handlers/SALCreateArrayOperationHandler.h"
#include "browsing/handlers/SALCreateCacheArrayHandler.h"
#include "browsing/handlers/SALCreateCacheLunHandler.h"
#include "browsing/core/SALGlobals.h"
#include "browsing/handlers/SALHandlerHelpers.h"
#include "browsing/handlers/SALJoinArrayOperationHandler.h"
#include "browsing/handlers/SALSpareManageOperationHandler.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using OperationText::messages;

Common::vector<std::string>& operationIds() { return VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds; }

Core::OperationReturn returning(const char* name, const char* text) {
    Core::OperationReturn ret;
    if (*text)
        Core::AttributePublisher::Publish(ret, name, text);
    return ret;
}

// Details as the performing step leaves them before the output.
DetailsPtr executed(const char* operation) {
    DetailsPtr details(new VEKSAL::OperationDetails(operation));
    details->resultKind = "Executed";
    return details;
}

class ResultPageHandlers : public Fixture {
protected:
    void on(const std::string& id) { operationIds() = Common::vector<std::string>(1, id); }

    // The caching logical drive of array E, not among the listed drives.
    std::string cachingDrive() {
        for (const auto& drive : VEKSAL_PRIVATE::_SALDevicesOfType(device(controller), "ATTR_VALUE_TYPE_LOGICAL_DRIVE"))
            if (drive->hasAttributeAndIs("ATTR_NAME_LOGICAL_DRIVE_TYPE", "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE"))
                return drive->getValueFor("ATTR_NAME_UNIQUE_ID");
        return std::string();
    }
};

TEST_F(ResultPageHandlers, ANewArrayIsFoundByItsPosition) {
    on(controller);
    VEKSAL::SALCreateArrayOperationHandler handler("OPERATION_WRITE_CREATE_ARRAY");
    DetailsPtr details = executed("OPERATION_WRITE_CREATE_ARRAY");
    handler.FormatOutput(returning("ATTR_NAME_ARRAY_NUMBER", "1"), details);
    ASSERT_EQ(operationIds().size(), 1u);
    EXPECT_EQ(operationIds()[0], arrays[1]);
    EXPECT_EQ(details->operationName, "OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
    EXPECT_EQ(details->invalidateTypes.size(), 19u);
    // Array B already holds logical drives: the plain Cancel.
    EXPECT_EQ(buttons(details).find("ConfirmExecute"), std::string::npos);
}

TEST_F(ResultPageHandlers, NoArrayAtThePositionLeavesAValidPage) {
    struct Case {
        const char* operation;
        const char* number;
        const char* kind;
        const char* messages;
    };
    const Case cases[] = {
        {"OPERATION_WRITE_CREATE_ARRAY", "-1", "Executed", ""},
        {"OPERATION_WRITE_CREATE_ARRAY", "9", "ExecutedWithMessage", "NOTE STR_EXECUTE_SUCCESS;"},
        {"OPERATION_WRITE_CREATE_CACHING_ARRAY", "-2", "Executed", ""},
        {"OPERATION_WRITE_CREATE_CACHING_ARRAY", "12", "ExecutedWithMessage", "NOTE STR_EXECUTE_SUCCESS;"},
    };
    for (const Case& c : cases) {
        on(controller);
        VEKSAL::HandlerPtr handler = VEKSAL_PRIVATE::SALGlobals.m_operationFactory->GetOperationHandler(c.operation);
        DetailsPtr details = executed(c.operation);
        handler->FormatOutput(returning("ATTR_NAME_ARRAY_NUMBER", c.number), details);
        EXPECT_EQ(details->resultKind, c.kind) << c.number;
        EXPECT_EQ(messages(details), c.messages) << c.number;
        EXPECT_EQ(buttons(details), *c.messages ? "STR_DISMISS/Dismiss/*;" : "") << c.number;
        EXPECT_EQ(operationIds()[0], controller);
    }
    // A first id that names no device: the same success page.
    on("AC:0");
    VEKSAL::SALCreateArrayOperationHandler handler("OPERATION_WRITE_CREATE_ARRAY");
    DetailsPtr details = executed("OPERATION_WRITE_CREATE_ARRAY");
    handler.FormatOutput(returning("ATTR_NAME_ARRAY_NUMBER", "0"), details);
    EXPECT_EQ(messages(details), "NOTE STR_EXECUTE_SUCCESS;");
}

TEST_F(ResultPageHandlers, ArraysWithRaidZeroGetTheBaseOutput) {
    on(controller);
    VEKSAL::SALCreateArrayOperationHandler handler("OPERATION_WRITE_CREATE_ARRAY_AND_RAID0");
    DetailsPtr details = executed("OPERATION_WRITE_CREATE_ARRAY_AND_RAID0");
    Core::OperationReturn ret = returning("ATTR_NAME_ARRAY_NUMBER", "1");
    Core::AttributePublisher::Publish(ret, "ATTR_NAME_ARRAYS_CREATED_COUNT", "2");
    handler.FormatOutput(ret, details);
    EXPECT_EQ(messages(details), "NOTE STR_CREATE_MULTIPLE_ARRAYS_AND_RAID0_SUCCESS|2;");
    EXPECT_EQ(details->operationName, "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0");
    EXPECT_EQ(operationIds()[0], controller);
}

TEST_F(ResultPageHandlers, ACachingArrayLeadsToItsCachingDrivePage) {
    on(controller);
    VEKSAL::SALCreateCacheArrayHandler handler("OPERATION_WRITE_CREATE_CACHING_ARRAY");
    DetailsPtr details = executed("OPERATION_WRITE_CREATE_CACHING_ARRAY");
    handler.FormatOutput(returning("ATTR_NAME_ARRAY_NUMBER", "3"), details);
    const std::string cachingArray = arrayOf(cachingDrive());
    ASSERT_FALSE(cachingArray.empty());
    EXPECT_EQ(operationIds()[0], cachingArray);
    EXPECT_EQ(details->operationName, "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
    EXPECT_EQ(details->invalidateTypes.size(), 19u);
}

TEST_F(ResultPageHandlers, SparesLeadToTheArraysFollowUps) {
    on(arrays[2]);
    VEKSAL::SALSpareManageOperationHandler handler("OPERATION_WRITE_MANAGE_SPARE_DRIVE");
    DetailsPtr details = executed("OPERATION_WRITE_MANAGE_SPARE_DRIVE");
    handler.FormatOutput(Core::OperationReturn(), details);
    EXPECT_EQ(details->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(messages(details), "NOTE STR_SPARE_MANAGEMENT_SUCCESSFUL;");
    EXPECT_EQ(details->deviceId, arrays[2]);
    EXPECT_EQ(buttons(details), "OPERATION_WRITE_CREATE_LOGICAL_DRIVE/Execute/OPERATION_WRITE_CREATE_LOGICAL_DRIVE;"
                                "OPERATION_WRITE_MANAGE_SPARE_DRIVE/Execute/OPERATION_WRITE_MANAGE_SPARE_DRIVE;"
                                "STR_DISMISS/Dismiss/*;");
    EXPECT_EQ(details->invalidateTypes.size(), 19u);
    EXPECT_EQ(operationIds()[0], arrays[2]);
}

TEST_F(ResultPageHandlers, AJoinedArrayIsTheOneOperationDevice) {
    on(arrays[1]);
    VEKSAL::SALJoinArrayOperationHandler handler("OPERATION_WRITE_JOIN_ARRAY");
    operationIds().push_back(arrays[0]);
    DetailsPtr details = executed("OPERATION_WRITE_JOIN_ARRAY");
    handler.FormatOutput(Core::OperationReturn(), details);
    ASSERT_EQ(operationIds().size(), 1u);
    EXPECT_EQ(operationIds()[0], arrays[1]);
    EXPECT_EQ(messages(details), "NOTE STR_EXECUTE_SUCCESS;");
    EXPECT_EQ(details->deviceId, arrays[1]);
}

TEST_F(ResultPageHandlers, ACachingDriveByTheDeviceItWasStartedFrom) {
    const std::string cache = cachingDrive();
    ASSERT_FALSE(cache.empty());
    const std::string number = device(cache)->getValueFor("ATTR_NAME_DRIVE_NUMBER");
    const std::string cachingArray = arrayOf(cache);
    struct Case {
        std::string start;
        const char* messages;
        const char* buttonsText; // empty: the array's follow-ups
    };
    const Case cases[] = {
        {cachingArray, "NOTE STR_SPARE_CREATE_CACHE_LUN_SUCCESSFUL;", ""},
        {drives[0], "NOTE STR_EXECUTE_SUCCESS;", "STR_DISMISS/Dismiss/*;"},
        {controller, "NOTE STR_EXECUTE_SUCCESS;", "STR_DISMISS/Dismiss/*;"},
    };
    for (const Case& c : cases) {
        on(c.start);
        VEKSAL::SALCreateCacheLunHandler handler("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
        DetailsPtr details = executed("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
        handler.FormatOutput(returning("ATTR_NAME_DRIVE_NUMBER", number.c_str()), details);
        EXPECT_EQ(details->resultKind, "ExecutedWithMessage");
        EXPECT_EQ(messages(details), c.messages) << c.start;
        EXPECT_EQ(details->deviceId, cache) << c.start;
        if (*c.buttonsText) {
            EXPECT_EQ(buttons(details), c.buttonsText) << c.start;
        } else {
            EXPECT_FALSE(details->buttons.empty());
        }
        EXPECT_EQ(operationIds()[0], cachingArray) << c.start;
        EXPECT_EQ(details->invalidateTypes.size(), 19u);
    }
}

TEST_F(ResultPageHandlers, AnUnknownCachingDriveKeepsThePageAndShowsTheController) {
    on(drives[0]);
    VEKSAL::SALCreateCacheLunHandler handler("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
    DetailsPtr details = executed("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
    details->messages.push_back(VEKSAL::OperationMessage("NOTE", "kept"));
    handler.FormatOutput(returning("ATTR_NAME_DRIVE_NUMBER", "-1"), details);
    EXPECT_EQ(messages(details), "NOTE kept;");
    EXPECT_TRUE(details->buttons.empty());
    EXPECT_EQ(details->deviceId, controller);
    EXPECT_EQ(operationIds()[0], controller);
    EXPECT_EQ(details->resultKind, "ExecutedWithMessage");
}

TEST_F(ResultPageHandlers, CachingCreationCancelByWhatTheDeviceHolds) {
    on(arrayOf(cachingDrive()));
    VEKSAL::SALCreateCacheLunHandler holding("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
    DetailsPtr page = executed("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
    page->buttons = holding.GetOperationButtons();
    EXPECT_EQ(buttons(page), "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE/Execute/"
                             "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE*;STR_CANCEL/Dismiss/;");
    // A device without logical drives below it: Cancel deletes it.
    on(listed("TypeUnassignedDrive")[0]);
    VEKSAL::SALCreateCacheLunHandler empty("OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
    page->buttons = empty.GetOperationButtons();
    EXPECT_EQ(buttons(page), "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE/Execute/"
                             "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE*;"
                             "STR_CANCEL/ConfirmExecute/OPERATION_WRITE_DELETE_CACHING_ARRAY;");
    ASSERT_EQ(page->buttons[1].messages.size(), 2u);
    EXPECT_EQ(page->buttons[1].messages[0].texts[0], "STR_WARNING_DELETE_NEW_CACHE_ARRAY_NO_LOGICAL_DRIVE");
    EXPECT_EQ(page->buttons[1].messages[1].texts[0], "STR_WARNING_DELETE_NEW_CACHE_ARRAY_NO_LOGICAL_DRIVE_QUESTION");
}

} // namespace
