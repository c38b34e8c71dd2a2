// The handler's read-only questions on a built tree: drive-list tests by
// id, size and boot-connector comparisons, array members, RAID counts, id
// splitting and capability outlines.

#include "browsing/operations/SALOperationHandler.h"
#include "core/DeviceAssociation.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;
using VEKSAL::SALOperationHandler;
typedef SALOperationHandler::IdList IdList;

class HandlerPredicates : public Tree {
protected:
    static void set(const DevicePtr& device, const std::string& name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
    }
    IdList ids(std::initializer_list<int> positions) {
        IdList list;
        for (int i : positions)
            list.push_back(i < 0 ? std::string("PD:NOT-REGISTERED") : id(drives[i]));
        return list;
    }
    void sizes(const std::vector<std::string>& blocks) {
        for (std::size_t i = 0; i < blocks.size(); ++i)
            set(drives[i], "ATTR_NAME_MARKETING_BLOCKS", blocks[i]);
    }
    static void associate(const DevicePtr& array, const char* name, const std::vector<DevicePtr>& members) {
        Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation(name));
        for (const DevicePtr& member : members)
            link->receive(member);
        array->receive(link);
    }
};

typedef bool (*ListTest)(IdList&);

TEST_F(HandlerPredicates, DriveListTestsPassAtTheFirstMatchingRegisteredDrive) {
    struct Case {
        ListTest test;
        const char* attribute;
        const char* passing;
        const char* failing;
    } cases[] = {
        {&SALOperationHandler::HasDravinConfigOnDrive, "ATTR_NAME_MASKED_FROM_HBA_HAS_RIS",
         "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_TRUE", "ATTR_VALUE_MASKED_FROM_HBA_HAS_RIS_FALSE"},
        {&SALOperationHandler::IsHBADriveSelected, "ATTR_NAME_DRIVE_EXPOSED_TO_OS", "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_TRUE",
         "ATTR_VALUE_DRIVE_EXPOSED_TO_OS_FALSE"},
        {&SALOperationHandler::IsSanitizeCapableDriveSelected, "ATTR_NAME_SANITIZE_ERASE_SUPPORTED",
         "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_TRUE", "ATTR_VALUE_SANITIZE_ERASE_SUPPORTED_FALSE"},
        {&SALOperationHandler::IsSEDSelected, "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE",
         "ATTR_VALUE_DRIVE_FEATURE_SED_FALSE"},
        {&SALOperationHandler::FailedDriveSelected, "ATTR_NAME_STATUS", "ATTR_VALUE_STATUS_FAILED",
         "ATTR_VALUE_STATUS_OK"},
        {&SALOperationHandler::PredictiveFailureDriveSelected, "ATTR_NAME_STATUS",
         "ATTR_VALUE_STATUS_PREDICTIVE_FAILURE", "ATTR_VALUE_STATUS_FAILED"},
        {&SALOperationHandler::BootDriveSelected, "ATTR_NAME_BOOT_TARGET", "ATTR_VALUE_BOOT_TARGET_TRUE",
         "ATTR_VALUE_BOOT_TARGET_FALSE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute + std::string("=") + c.passing);
        set(drives[0], c.attribute, c.failing);
        set(drives[1], c.attribute, c.passing);
        IdList none;
        EXPECT_FALSE(c.test(none));
        IdList failingOnly = ids({0, -1, 2});
        EXPECT_FALSE(c.test(failingOnly));
        IdList withPassing = ids({-1, 0, 1});
        EXPECT_TRUE(c.test(withPassing));
        drives[0]->Clear(c.attribute);
        drives[1]->Clear(c.attribute);
    }
}

TEST_F(HandlerPredicates, BootConnectorDisagreementCountsOnlyDrivesThatTell) {
    const char* const name = "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR";
    set(drives[0], name, "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE");
    set(drives[1], name, "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE");
    struct Case {
        std::initializer_list<int> drives;
        bool across;
    } cases[] = {{{0, 1}, true}, {{2, 0, 1}, true}, {{0, 2}, false}, {{0}, false}, {{}, false}, {{0, 0, -1}, false}};
    for (const Case& c : cases) {
        IdList list = ids(c.drives);
        EXPECT_EQ(SALOperationHandler::DrivesAcrossBootConnector(list), c.across) << testing::PrintToString(c.drives);
    }
}

TEST_F(HandlerPredicates, SizeMismatchOfTheListPassesOverLeadingZeroSizes) {
    struct Case {
        std::vector<std::string> blocks;
        bool mismatch;
    } cases[] = {{{"0", "100", "100"}, false}, {{"100", "0"}, true}, {{"100", "200"}, true},
                 {{"100"}, false},             {{"x", "100"}, false},   {{"100", "100", "101"}, true}};
    for (const Case& c : cases) {
        sizes(c.blocks);
        IdList list;
        for (std::size_t i = 0; i < c.blocks.size(); ++i)
            list.push_back(id(drives[i]));
        EXPECT_EQ(SALOperationHandler::IsSizeMismatch(list), c.mismatch) << testing::PrintToString(c.blocks);
    }
}

TEST_F(HandlerPredicates, SizeMismatchAgainstTheArraysSmallestDataDrive) {
    DevicePtr d0 = TestKinds::plain(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "data-0");
    DevicePtr d1 = TestKinds::plain(SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "data-1");
    set(d0, "ATTR_NAME_MARKETING_BLOCKS", "300");
    set(d1, "ATTR_NAME_MARKETING_BLOCKS", "200");
    associate(a1, "ASSOCIATION_DATA_DRIVE", {d0, d1});
    sizes({"200", "200", "300"});
    IdList same = ids({0, 1});
    IdList larger = ids({0, 2});
    EXPECT_FALSE(SALOperationHandler::IsSizeMismatch(same, a1));
    EXPECT_TRUE(SALOperationHandler::IsSizeMismatch(larger, a1));
    // A data drive of size 0 makes the smallest 0: the list decides alone.
    set(d0, "ATTR_NAME_MARKETING_BLOCKS", "200");
    set(d1, "ATTR_NAME_MARKETING_BLOCKS", "0");
    sizes({"300", "300"});
    IdList equal = ids({0, 1});
    EXPECT_FALSE(SALOperationHandler::IsSizeMismatch(equal, a1));
    // An array without data drives: the list form.
    sizes({"300", "200"});
    EXPECT_TRUE(SALOperationHandler::IsSizeMismatch(equal, a2));
    a1->removeAssociation("ASSOCIATION_DATA_DRIVE");
}

TEST_F(HandlerPredicates, SelfEncryptingMembersAndDataDriveIds) {
    set(drives[1], "ATTR_NAME_DRIVE_FEATURE_SED", "ATTR_VALUE_DRIVE_FEATURE_SED_TRUE");
    associate(a1, "ASSOCIATION_DATA_DRIVE", {drives[0], drives[2]});
    associate(a1, "ASSOCIATION_SPARE_DRIVE", {drives[1]});
    EXPECT_FALSE(SALOperationHandler::hasSEDAsDataDrive(a1));
    EXPECT_TRUE(SALOperationHandler::hasSEDAsSpareDrive(a1));
    EXPECT_TRUE(SALOperationHandler::hasSEDInArray(a1));
    EXPECT_FALSE(SALOperationHandler::hasSEDInArray(a2));
    EXPECT_FALSE(SALOperationHandler::hasSEDInArray(DevicePtr()));
    EXPECT_EQ(plain(SALOperationHandler::GetDriveIDsFromArray(a1)),
              (std::vector<std::string>{id(drives[0]), id(drives[2])}));
    EXPECT_TRUE(SALOperationHandler::GetDriveIDsFromArray(a2).empty());
    a1->removeAssociation("ASSOCIATION_DATA_DRIVE");
    a1->removeAssociation("ASSOCIATION_SPARE_DRIVE");
}

TEST_F(HandlerPredicates, RaidCountsOfLogicalDrivesAtOrBelowTheDevice) {
    DevicePtr ld5 = add(a2, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A2-5", {});
    DevicePtr ldNone = add(a3, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:A3", {});
    set(ld, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_0");
    set(ld5, "ATTR_NAME_RAID", "ATTR_VALUE_RAID_5");
    EXPECT_EQ(SALOperationHandler::CountNonRAID0LD(a), 2);
    EXPECT_EQ(SALOperationHandler::CountLDRAID(a, "ATTR_VALUE_RAID_5"), 1);
    EXPECT_EQ(SALOperationHandler::CountLDRAID(a, "ATTR_VALUE_RAID_0"), 1);
    EXPECT_EQ(SALOperationHandler::CountLDRAID(a2, "ATTR_VALUE_RAID_0"), 0);
    EXPECT_EQ(SALOperationHandler::CountNonRAID0LD(ld5), 1);
    EXPECT_EQ(SALOperationHandler::CountNonRAID0LD(b), 0);
    a2->clear(ld5);
    a3->clear(ldNone);
}

TEST(HandlerIds, SplitAtEveryBarAndCompareInOrder) {
    struct Case {
        const char* text;
        std::vector<std::string> ids;
    } cases[] = {{"A|B", {"A", "B"}}, {"A|", {"A", ""}}, {"A||B", {"A", "", "B"}},
                 {"|", {"", ""}},     {"", {}},          {"A", {"A"}}};
    for (const Case& c : cases)
        EXPECT_EQ(plain(SALOperationHandler::GetDeviceIDs(c.text)), c.ids) << c.text;
    IdList ab = idList({"A", "B"}), ba = idList({"B", "A"}), again = idList({"A", "B"}), none, alsoNone;
    EXPECT_FALSE(SALOperationHandler::IsEqual(ab, ba));
    EXPECT_TRUE(SALOperationHandler::IsEqual(ab, again));
    EXPECT_TRUE(SALOperationHandler::IsEqual(none, alsoNone));
    EXPECT_FALSE(SALOperationHandler::IsEqual(ab, none));
}

TEST(HandlerCapabilities, OwnAttributeAndIndentedOutline) {
    typedef Common::shared_ptr<Core::Capability> CapabilityPtr;
    CapabilityPtr top(new Core::Capability()), child(new Core::Capability()), grandchild(new Core::Capability());
    top->Receive(Core::Attribute("ATTR_NAME_TOP", Core::AttributeValue(std::string("t"))));
    child->Receive(Core::Attribute("ATTR_NAME_CHILD", Core::AttributeValue(std::string("c"))));
    grandchild->Receive(Core::Attribute("ATTR_NAME_GRAND", Core::AttributeValue(std::string("g"))));
    child->Subscribe(grandchild);
    top->Subscribe(child);
    EXPECT_EQ(SALOperationHandler::GetCapAttributeValue(top, "ATTR_NAME_TOP"), "t");
    EXPECT_EQ(SALOperationHandler::GetCapAttributeValue(top, "ATTR_NAME_CHILD"), "");
    EXPECT_EQ(SALOperationHandler::GetCapAttributeValue(CapabilityPtr(), "ATTR_NAME_TOP"), "");
    IdList lines = idList({"kept"});
    SALOperationHandler::GetCapabilityStrings(top, lines, 0);
    EXPECT_EQ(plain(lines), (std::vector<std::string>{"kept", "Level -------------- 1", "ATTR_NAME_CHILD=c",
                                                      "    Level -------------- 2", "    ATTR_NAME_GRAND=g"}));
}

} // namespace
