// Operation catalogues and combined operations reached through the
// browsing layer's public calls on the simulated host.

#include <algorithm>
#include <functional>

#include "browsing/operations/SALOperationAPI.h"
#include "foundation/Conversion.h"
#include "browsing/details/SALDetailPages.h"
#include "browsing/operations/SALOperationCatalogues.h"
#include "tests/browsing/BrowsingScenarioFixture.h"

namespace {

typedef std::vector<std::string> Names;

// The scenario with its controllers on PCI buses of the test's own: their
// ids, and so their locks, are the test's, so tests running at once never meet.
Sim::Scenario ownScenario(const std::string& file) {
    Sim::Scenario scenario = BrowsingScenarioFixture::load(file);
    const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (Sim::Controller& controller : scenario.controllers)
        controller.pci.address = Conversion::printBounded(16, "0000:%02x:00.0",
                                                          static_cast<unsigned>(0x40 + std::hash<std::string>()(test) % 0x80));
    return scenario;
}

class CataloguesEndToEndBase : public BrowsingScenarioFixture::Fixture {
protected:
    explicit CataloguesEndToEndBase(const std::string& scenario) : Fixture(ownScenario(scenario)) {}
    // No page of an earlier test stays current.
    void SetUp() override {
        Fixture::SetUp();
        VEKSAL::SALCancelOperation();
    }
    static Names offered() {
        Names out;
        for (const VEKSAL::Operation& operation : VEKSAL::SALEnumerateOperations())
            out.push_back(operation.name);
        return out;
    }
    static void selectSeveral(const Common::vector<std::string>& ids) { ASSERT_TRUE(VEKSAL::SALSelectDevices(ids)); }
};

class CataloguesEndToEnd : public CataloguesEndToEndBase {
protected:
    // A scenario of its own: its controller's lock is no other test's.
    CataloguesEndToEnd() : CataloguesEndToEndBase("../../tests/data/sim/unassigned-combine.json") {}
    void SetUp() override {
        CataloguesEndToEndBase::SetUp();
        controller = listed("TypeDravinController")[0];
        select(controller);
    }
    std::string controller;
};

TEST_F(CataloguesEndToEnd, TheControllerOffersItsCatalogueNotItsRawOperations) {
    // The controller carries the accelerator, fault injection, cache
    // settings, pass-through and LED reads too; none is offered by name.
    EXPECT_TRUE(manager().GetDevicePtr(controller)->hasOperation("OPERATION_WRITE_INJECT_FAULT"));
    // The flash operation stands there once another test registered it.
    Names names = offered();
    names.erase(std::remove(names.begin(), names.end(), "OPERATION_WRITE_FLASH_ARRAY_CONTROLLER_FIRMWARE"), names.end());
    EXPECT_EQ(names, (Names{"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_CREATE_ARRAY_AND_RAID0",
                            "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS", "OPERATION_WRITE_CLEAR_CONFIGURATION",
                            "OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS"}));
}

TEST_F(CataloguesEndToEnd, AnArrayOffersItsOwnWrites) {
    const Common::vector<std::string> arrays = listed("TypeLogicalArray");
    ASSERT_EQ(arrays.size(), 2u);
    select(arrays[0]);
    EXPECT_EQ(offered(), (Names{"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                "OPERATION_WRITE_DELETE_ARRAY", "OPERATION_WRITE_DEVICE_BLINK"}));
}

TEST_F(CataloguesEndToEnd, TwoDeletableArraysGetTheCombinedDeletionAndItsConfirmation) {
    const Common::vector<std::string> arrays = listed("TypeLogicalArray");
    selectSeveral(arrays);
    EXPECT_EQ(offered(), Names{"STR_DELETE_SELECTED_ARRAYS"});
    VEKSAL::SALSelectOperation("STR_DELETE_SELECTED_ARRAYS");
    VEKSAL::DetailsPtr page = VEKSAL::SALExecuteCombineOperation();
    EXPECT_EQ(page->displayType, "POPUP");
    ASSERT_EQ(page->messages.size(), 1u);
    EXPECT_EQ(page->messages[0].type + " " + page->messages[0].texts[0], "CONFIRM STR_WARNING_DELETE_ARRAY");
    ASSERT_EQ(page->buttons.size(), 2u);
    EXPECT_EQ(page->buttons[0].label + " " + page->buttons[0].operation, "STR_YES STR_DELETE_SELECTED_ARRAYS");
    EXPECT_EQ(page->buttons[1].label, "STR_NO");
    // One array is no set: its own operations, no combined entry.
    select(arrays[0]);
    const Names own = offered();
    EXPECT_EQ(std::count(own.begin(), own.end(), "STR_DELETE_SELECTED_ARRAYS"), 0);
}

// The Yes of the combined deletion names no operation an array offers: the
// base handler would end in "no longer supported" and delete nothing.
TEST_F(CataloguesEndToEnd, AConfirmedDeletionOfTheSelectedArraysDeletesThemInsteadOfFailingAsAnUnofferedOperation) {
    const Common::vector<std::string> arrays = listed("TypeLogicalArray");
    ASSERT_EQ(arrays.size(), 2u);
    selectSeveral(arrays);
    VEKSAL::SALSelectOperation("STR_DELETE_SELECTED_ARRAYS");
    VEKSAL::DetailsPtr confirm = VEKSAL::SALExecuteCombineOperation();
    ASSERT_EQ(confirm->buttons.size(), 2u);
    ASSERT_EQ(confirm->buttons[0].operation, "STR_DELETE_SELECTED_ARRAYS");
    VEKSAL::NameValueList yes;
    VEKSAL::DetailsPtr result = VEKSAL::SALExecuteOperation(yes);
    ASSERT_FALSE(result->messages.empty());
    EXPECT_NE(result->messages[0].texts[0], "STR_ERROR_OPERATION_NO_LONGER_SUPPORTED");
    EXPECT_NE(result->resultKind, "ExecutedWithError");
    manager().Rescan();
    listed("TypeDravinController");
    select(controller);
    EXPECT_TRUE(listed("TypeLogicalArray").empty());
}

TEST_F(CataloguesEndToEnd, BlinkingSeveralDrivesPreparesTheBlinkPageForThem) {
    const Common::vector<std::string> drives = listed("TypePhysicalDrive");
    ASSERT_GE(drives.size(), 2u);
    Common::vector<std::string> two;
    two.push_back(drives[0]);
    two.push_back(drives[1]);
    selectSeveral(two);
    VEKSAL::SALSelectOperation("OPERATION_WRITE_DEVICE_BLINK");
    VEKSAL::DetailsPtr page = VEKSAL::SALExecuteCombineOperation();
    EXPECT_EQ(page->operationName, "OPERATION_WRITE_DEVICE_BLINK");
    EXPECT_EQ(std::vector<std::string>(VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.begin(),
                                       VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds.end()),
              (Names{drives[0], drives[1]}));
}


class UnassignedEndToEnd : public CataloguesEndToEndBase {
protected:
    UnassignedEndToEnd() : CataloguesEndToEndBase("../../tests/data/sim/unassigned-combine.json") {}
};

TEST_F(UnassignedEndToEnd, GroupOperationsOfferedPagedAndCarriedOutOnTheController) {
    const std::string controller = listed("TypeDravinController")[0];
    select(controller);
    const Common::vector<std::string> drives = listed("TypeUnassignedDrive");
    ASSERT_EQ(drives.size(), 4u);
    Common::vector<std::string> two;
    two.push_back(drives[0]);
    two.push_back(drives[2]);
    selectSeveral(two);
    EXPECT_EQ(offered(), (Names{"OPERATION_WRITE_CREATE_ARRAY", "OPERATION_WRITE_DEVICE_BLINK"}));
    VEKSAL_PRIVATE::DetailPage page;
    VEKSAL_PRIVATE::_SALGetUnassignedDrivesDetails(page);
    // Two drives of 900000000 blocks.
    EXPECT_EQ(FilterText::pageText(page), "STR_LESS_INFO\n  STR_SELECTED = 2\n  STR_SIZE = " +
                                               VEKSAL_PRIVATE::_SALByteToSize(2ull * 900000000 * 512, true) + "\n");

    // A SAS and a SATA drive make no array; the page says why.
    Common::vector<std::string> mixed;
    mixed.push_back(drives[0]);
    mixed.push_back(drives[3]);
    selectSeveral(mixed);
    EXPECT_EQ(offered(), Names{"OPERATION_WRITE_DEVICE_BLINK"});
    VEKSAL_PRIVATE::DetailPage refused;
    VEKSAL_PRIVATE::_SALGetUnassignedDrivesDetails(refused);
    EXPECT_EQ(FilterText::pageText(refused), "STR_LESS_INFO\n  STR_SELECTED = 2\n  STR_INFORMATION = "
                                             "STR_CANNOT_CREATE_ARRAY_OPERATION_NOT_AVAILABLE\n");

    // Carried out: the controller performs it with the joined selection,
    // past the submission check that refuses pairs a page does not offer.
    selectSeveral(two);
    VEKSAL::SALSelectOperation("OPERATION_WRITE_CREATE_ARRAY");
    VEKSAL::DetailsPtr result = VEKSAL::SALExecuteCombineOperation();
    // The new array's logical-drive page follows.
    EXPECT_EQ(result->operationName, "OPERATION_WRITE_CREATE_LOGICAL_DRIVE");
    const Common::vector<std::string>& shown = VEKSAL_PRIVATE::SALGlobals.m_operationDeviceIds;
    ASSERT_EQ(shown.size(), 1u);
    const std::string created = shown[0];
    manager().Rescan();
    listed("TypeDravinController");
    select(controller);
    const Common::vector<std::string> arrays = listed("TypeLogicalArray");
    EXPECT_NE(std::find(arrays.begin(), arrays.end(), created), arrays.end());
    Common::shared_ptr<Core::Device> array = manager().GetDevicePtr(created);
    ASSERT_TRUE(array.get());
    EXPECT_EQ(array->getValueFor("ATTR_NAME_TYPE"), "ATTR_VALUE_TYPE_ARRAY");
    Names members;
    for (const Common::shared_ptr<Core::Device>& drive :
         VEKSAL_PRIVATE::_AssociatedDevices(array, "ASSOCIATION_DATA_DRIVE"))
        members.push_back(drive->getValueFor("ATTR_NAME_UNIQUE_ID"));
    std::sort(members.begin(), members.end());
    Names chosen{two[0], two[1]};
    std::sort(chosen.begin(), chosen.end());
    EXPECT_EQ(members, chosen);
}

} // namespace
