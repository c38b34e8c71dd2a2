// Deleting logical drives and arrays through the browsing layer's handlers
// on the simulated host: the last logical drive takes its array with it,
// and several arrays go in one request that reports each one refused.

#include "browsing/handlers/SALDeleteCachingLunHandler.h"
#include "browsing/handlers/SALDeleteMultipleArrayHandler.h"
#include "browsing/details/SALDetailPages.h"
#include "browsing/core/SALGlobals.h"
#include "tests/browsing/HandlerScenarioFixture.h"

namespace {

using namespace HandlerScenario;
using OperationText::messages;

const char* const kDeleteDrive = "OPERATION_WRITE_DELETE_LOGICAL_DRIVE";

class DeletionHandlers : public Fixture {
protected:
    DetailsPtr deleteArrays(const Common::vector<std::string>& ids) {
        select(controller);
        VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = ids;
        VEKSAL::SALDeleteMultipleArrayHandler handler("STR_DELETE_SELECTED_ARRAYS");
        return handler.PerformOperation(0);
    }
};

TEST_F(DeletionHandlers, TheLastLogicalDriveOfAnArrayDeletesTheArray) {
    // Array A holds drive number 0 alone.
    ASSERT_EQ(arrayOf(driveNumbered("0")), arrays[0]);
    pageOn(driveNumbered("0"), kDeleteDrive);
    DetailsPtr result = submit(NameValueList());
    EXPECT_EQ(result->operationName, kDeleteDrive);
    EXPECT_EQ(result->resultKind, "ExecutedDelete") << messages(result);
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");
    reenumerate();
    EXPECT_EQ(arrays.size(), 2u);
    EXPECT_EQ(drives.size(), 3u);
    EXPECT_EQ(state().find("\"id\": \"A\""), std::string::npos);
}

TEST_F(DeletionHandlers, TheCachingFormDeletesTheLastDrivesArrayAlike) {
    select(controller);
    VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds = Common::vector<std::string>(1, driveNumbered("0"));
    VEKSAL::SALDeleteCachingLunHandler handler("OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE");
    DetailsPtr result = handler.PerformOperation(0);
    EXPECT_EQ(result->operationName, "OPERATION_WRITE_DELETE_CACHING_LOGICAL_DRIVE");
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_CACHING_LOGICAL_DRIVE_SUCCESS;");
    reenumerate();
    EXPECT_EQ(arrays.size(), 2u);
    EXPECT_TRUE(driveNumbered("0").empty());
}

TEST_F(DeletionHandlers, OneOfTwoLogicalDrivesLeavesItsArray) {
    // Drive number 2 is the second of array B.
    const std::string second = driveNumbered("2");
    ASSERT_FALSE(second.empty());
    pageOn(second, kDeleteDrive);
    DetailsPtr result = submit(NameValueList());
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_LOGICAL_DRIVE_SUCCESS;");
    reenumerate();
    EXPECT_EQ(arrays.size(), 3u);
    EXPECT_EQ(drives.size(), 3u);
    EXPECT_TRUE(driveNumbered("2").empty());
    EXPECT_EQ(arrayOf(driveNumbered("1")), arrays[1]);
    EXPECT_NE(state().find("\"id\": \"B\""), std::string::npos);
}

TEST_F(DeletionHandlers, RefusedArrayDeletionsAreReportedNotShownAsSuccess) {
    // Array C's logical drive is cached by a write-back caching drive.
    const std::string refusing = VEKSAL_PRIVATE::_SALGetArrayLabel(device(arrays[2]), false);
    DetailsPtr result = deleteArrays(arrays);
    EXPECT_EQ(result->resultKind, "ExecutedWithError");
    EXPECT_EQ(messages(result), "ERROR " + refusing + " ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE;");
    ASSERT_EQ(result->buttons.size(), 1u);
    EXPECT_EQ(result->buttons[0].action, "Refresh");
    EXPECT_EQ(result->invalidateTypes.size(), 19u);
    reenumerate();
    ASSERT_EQ(arrays.size(), 1u);
    EXPECT_EQ(arrayOf(driveNumbered("3")), arrays[0]);
    EXPECT_TRUE(driveNumbered("0").empty());
}

TEST_F(DeletionHandlers, EveryArrayDeletedGivesTheSuccessNote) {
    Common::vector<std::string> two;
    two.push_back(arrays[0]);
    two.push_back(arrays[1]);
    two.push_back("AC:0,A:9"); // no device: passed over
    DetailsPtr result = deleteArrays(two);
    EXPECT_EQ(result->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_ARRAYS_SUCCESS;");
    EXPECT_EQ(result->deviceId, controller);
    EXPECT_EQ(buttons(result), "STR_DISMISS/Dismiss/*;");
    reenumerate();
    EXPECT_EQ(arrays.size(), 1u);
}

TEST_F(DeletionHandlers, ArraysOfAnotherControllerInTheListAreDeletedToo) {
    // The one refresh after is the selected controller's: the other is re-read here.
    select(encrypting);
    const Common::vector<std::string> other = listed("TypeLogicalArray");
    ASSERT_EQ(other.size(), 2u);
    Common::vector<std::string> ids;
    ids.push_back(arrays[0]);
    ids.push_back(other[0]);
    DetailsPtr result = deleteArrays(ids);
    EXPECT_EQ(messages(result), "NOTE STR_DELETE_ARRAYS_SUCCESS;");
    EXPECT_EQ(result->deviceId, controller);
    reenumerate();
    EXPECT_EQ(arrays.size(), 2u);
    select(encrypting);
    manager().RefreshAfterOperation(device(encrypting), "OPERATION_WRITE_DELETE_ARRAY");
    EXPECT_EQ(listed("TypeLogicalArray").size(), 1u);
}

TEST_F(DeletionHandlers, OnADeviceOtherThanAnArrayNothingIsDeleted) {
    Common::vector<std::string> ids;
    ids.push_back(controller);
    ids.push_back(arrays[0]);
    DetailsPtr result = deleteArrays(ids);
    EXPECT_EQ(result->resultKind, "");
    EXPECT_TRUE(result->messages.empty());
    EXPECT_TRUE(result->buttons.empty());
    reenumerate();
    EXPECT_EQ(arrays.size(), 3u);
}

} // namespace
