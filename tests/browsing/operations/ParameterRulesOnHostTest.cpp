// Parameter rules reached through the browsing layer's public operation
// calls on the simulated host: the question of a first submission, the
// confirmed submission performed with the arguments the rules built, and
// the change seen after re-enumeration.

#include "browsing/operations/SALOperationAPI.h"
#include "tests/browsing/OperationText.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

using BrowsingScenarioFixture::pairs;
using OperationText::messages;
using VEKSAL::DetailsPtr;
using VEKSAL::NameValue;
using VEKSAL::NameValueList;

class ParameterRulesOnHost : public BrowsingScenarioFixture::Fixture {
protected:
    void SetUp() override {
        BrowsingScenarioFixture::Fixture::SetUp();
        controllers = listed("TypeDravinController");
        // The tests index controllers at 0 and 1, so with fewer than two the setup fails and the
        // test body does not run.
        ASSERT_GE(controllers.size(), 2u);
    }
    // Counts on a fresh enumeration: after the rescan the controllers are listed and the one is
    // selected again, so the number reflects the host after the operation.
    std::size_t logicalDrivesOf(const std::string& id) {
        manager().Rescan();
        listed("TypeDravinController");
        select(id);
        return listed("TypeLogicalDrive").size();
    }

    Common::vector<std::string> controllers;
};

TEST_F(ParameterRulesOnHost, RaidZeroArraysAskFirstAndAreCreatedOnConfirmation) {
    const std::string controller = controllers[0];
    select(controller);
    const std::size_t before = listed("TypeLogicalDrive").size();
    DetailsPtr page = pageOn(controller, "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0");
    const char* const selector = "STR_MSG_SEL_PDRIVES_FOR_ARRAY_AND_RAID0";
    const VEKSAL::OperationControl* drives = page->GetControl(selector, false);
    ASSERT_TRUE(drives != nullptr);
    ASSERT_GE(drives->values.size(), 2u);
    // The bar separates several choices within one submitted value. Two drives make two arrays,
    // hence the |2 in both messages and the two extra logical drives.
    const std::string chosen = drives->values[0] + "|" + drives->values[1];

    NameValueList first = pairs({{selector, chosen}});
    // The final count is before + 2, so this unconfirmed call must not create arrays itself.
    DetailsPtr asked = VEKSAL::SALExecuteOperation(first);
    EXPECT_EQ(asked->resultKind, "ConfirmNeeded");
    EXPECT_EQ(messages(asked), "CONFIRM STR_CONFIRM_CREATE_ARRAY_AND_RAID0|2;CONFIRMNOTE STR_CONFIRM_CONTINUE;");

    // The choice is sent again in full beside Confirmed; the page is not requested a second time.
    NameValueList confirmed = pairs({{selector, chosen}, {"Confirmed", "Yes"}});
    DetailsPtr done = VEKSAL::SALExecuteOperation(confirmed);
    EXPECT_EQ(done->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(messages(done), "NOTE STR_CREATE_MULTIPLE_ARRAYS_AND_RAID0_SUCCESS|2;");
    EXPECT_EQ(logicalDrivesOf(controller), before + 2);
}

TEST_F(ParameterRulesOnHost, ClearingTheConfigurationIsForcedWithoutAQuestion) {
    const std::string controller = controllers[1];
    select(controller);
    // Without a logical drive to begin with, the zero at the end would prove nothing.
    ASSERT_GT(listed("TypeLogicalDrive").size(), 0u);
    pageOn(controller, "OPERATION_WRITE_CLEAR_CONFIGURATION");
    // Nothing is submitted, not even Confirmed: the rules supply the argument that forces the
    // clearing.
    NameValueList none;
    DetailsPtr done = VEKSAL::SALExecuteOperation(none);
    EXPECT_EQ(done->resultKind, "ExecutedWithMessage");
    EXPECT_EQ(messages(done), "NOTE STR_CLEAR_CONTROLLER_SETTING_SUCCESS;");
    EXPECT_EQ(logicalDrivesOf(controller), 0u);
}

} // namespace
