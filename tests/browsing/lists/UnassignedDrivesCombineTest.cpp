// Group operations on several selected unassigned drives of a built tree:
// what is offered, why no array can be made of them, the information page
// and carrying one out.

#include "browsing/details/SALDetailPages.h"
#include "tests/browsing/OperationCatalogueTree.h"

namespace {

using namespace OperationCatalogueTree;
// Exercises what several selected unassigned drives can do together: which group operations are
// offered, what the information page gives as the reason or size, and what carrying one out leaves
// in the globals. Tests shape the controller's capability tree with interfaceClass and give, pick
// drives with choose, and read the outcome through offered and page as plain string lists, so
// order counts in the comparisons. The functions under test work from the current selection and
// SALGlobals, so both must be in place before a call.
typedef std::vector<std::string> Names;

const char* const kCreate = "OPERATION_WRITE_CREATE_ARRAY";
const char* const kBootCreate = "OPERATION_WRITE_CREATE_BOOT_CONNECTOR_ARRAY";

// Works on five drives below controller a. SetUp appends two to the ones already in drives, and
// ids holds their ids in the same order, so position 3 means drives[3] and ids[3] in every helper.
class UnassignedCombine : public Catalogue {
protected:
    void SetUp() override {
        Catalogue::SetUp();
        for (const char* text : {"PD:A4", "PD:A5"}) {
            DevicePtr drive = add(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, text, {BLINK});
            drive->RefreshOperations();
            manager().RegisterDevice(id(drive), drive);
            drives.push_back(drive);
        }
        // The interface matches the SAS class given to the controller below, and ids is filled in
        // step with drives so that one index serves both.
        for (const DevicePtr& drive : drives) {
            set(drive, "ATTR_NAME_INTERFACE", "SAS");
            ids.push_back(id(drive));
        }
        // Array creation is offered by the selected controller and not by the drives, so a has to
        // be the master before a test asks what is offered.
        ASSERT_TRUE(manager().SelectDevice(id(a)));
        offer(a, {kCreate});
        // Every drive offered in one class of SAS drives, at most four.
        give(kCreate, a, caps({interfaceClass({{"SAS", "4", {0, 1, 2, 3, 4}}})}));
        // The page depends on the operation held here, as the page size test shows, so each test
        // starts without one.
        SALGlobals.m_operationDetails = VEKSAL::DetailsPtr();
    }
    // Takes back the two drives added in SetUp and then empties the globals, which outlive the
    // fixture and would otherwise carry one test's operation into the next.
    void TearDown() override {
        a->clear(drives[3]);
        a->clear(drives[4]);
        SALGlobals.m_operationDetails = VEKSAL::DetailsPtr();
        SALGlobals.m_operationDeviceIds.clear();
        Catalogue::TearDown();
    }
    // One interface value of the capability tree with the drives offered under it. The drives are
    // positions in ids, and the maximum is text so that a case can pass "0", "-2" or leave it out.
    struct Offer {
        std::string interface;
        std::string maximum; // empty: no maximum attribute
        std::vector<int> drives;
    };
    // Builds an interface node with one value per offer and hangs a node of drive ids below each
    // value. {{"SAS", "4", {0}}, {"SATA", "4", {1}}} gives a SAS value offering ids[0] and a SATA
    // value offering ids[1], each for at most four drives.
    CapabilityPtr interfaceClass(const std::vector<Offer>& offers) {
        std::vector<std::string> interfaces;
        for (const Offer& offer : offers)
            interfaces.push_back(offer.interface);
        CapabilityPtr node = argument("ATTR_NAME_INTERFACE", interfaces);
        // The iterator moves on once per offer and so relies on argument creating one child for
        // each interface in the order given; out of step, drives would end up under the wrong
        // interface.
        Core::Capability::ChildIterator value = node->beginChild();
        for (const Offer& offer : offers) {
            std::vector<std::string> offered;
            for (int i : offer.drives)
                offered.push_back(ids[i]);
            CapabilityPtr drivesNode = argument("ATTR_NAME_UNIQUE_ID", offered);
            // An empty maximum leaves the attribute out altogether, which is a different case from
            // a maximum of "0".
            if (!offer.maximum.empty())
                drivesNode->Receive(Core::Attribute("ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM", Core::AttributeValue(offer.maximum)));
            (*value)->Subscribe(drivesNode);
            ++value;
        }
        return node;
    }
    // Selects drives by position. A negative position stands for an id that no device has; any
    // other must be below ids.size(), as it is not checked.
    void choose(const std::vector<int>& positions) {
        std::vector<std::string> chosen;
        for (int i : positions)
            chosen.push_back(i < 0 ? std::string("PD:NOT-REGISTERED") : ids[i]);
        selectIds(chosen);
    }
    Names offered() {
        Common::vector<VEKSAL::Operation> operations;
        VEKSAL_PRIVATE::_SALGetUnassignedDrivesCombineOperations(operations);
        return names(operations);
    }
    // The information page's rows as "key=value".
    Names page() {
        VEKSAL_PRIVATE::DetailPage detail;
        VEKSAL_PRIVATE::_SALGetUnassignedDrivesDetails(detail);
        Names rows;
        for (const VEKSAL_PRIVATE::DetailSection& section : detail)
            for (const auto& row : section.second)
                rows.push_back(section.first + ":" + row.first + "=" + row.second);
        return rows;
    }
    // Builds the row that page returns for a reason why no array can be made.
    static std::string information(const char* key) { return std::string("STR_LESS_INFO:STR_INFORMATION=") + key; }
    std::vector<std::string> ids;
};

TEST_F(UnassignedCombine, OfferedGroupOperationsNeedTwoDrivesForTheEraseFamily) {
    // One drive is enough for array creation and blinking. The erase operations given to the
    // drives next change nothing until a second drive is chosen.
    choose({0});
    EXPECT_EQ(offered(), (Names{kCreate, "OPERATION_WRITE_DEVICE_BLINK"}));
    for (const DevicePtr& drive : drives)
        offer(drive, {"OPERATION_WRITE_ERASE_DRIVE", "OPERATION_WRITE_STOP_DRIVE_ERASE"});
    EXPECT_EQ(offered(), (Names{kCreate, "OPERATION_WRITE_DEVICE_BLINK"}));
    // The drives carry ERASE_DRIVE and STOP_DRIVE_ERASE; with two chosen these show up under the
    // group names ERASE_DRIVES and STOP_DRIVES_ERASE.
    choose({0, 1});
    EXPECT_EQ(offered(), (Names{"OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_STOP_DRIVES_ERASE", kCreate,
                                "OPERATION_WRITE_DEVICE_BLINK"}));
    // One of the two drives losing the operation is enough to drop it for the group, while the
    // stop operation, still on both, stays.
    withdraw(drives[1], "OPERATION_WRITE_ERASE_DRIVE");
    EXPECT_EQ(offered(), (Names{"OPERATION_WRITE_STOP_DRIVES_ERASE", kCreate, "OPERATION_WRITE_DEVICE_BLINK"}));
    // A drive of another controller is no drive below the master.
    selectIds({ids[0], id(b1)});
    // One foreign drive empties the whole offer, even the creation and blinking that ids[0] would
    // have alone.
    EXPECT_EQ(offered(), Names{});
}

TEST_F(UnassignedCombine, UnusableSelectionsOfferNothingAndReadNoMissingDevice) {
    struct Case {
        const char* what;
        std::vector<std::string> selection;
    } cases[] = {{"empty", {}}, {"unregistered", {"PD:A1", "PD:NOT-REGISTERED"}}};
    for (const Case& c : cases) {
        selectIds(c.selection);
        EXPECT_EQ(offered(), Names{}) << c.what;
        // The first row counts selected ids whether or not a device is found for them: 0 for the
        // empty selection, 2 for the one with an unregistered id.
        EXPECT_EQ(page(), (Names{"STR_LESS_INFO:STR_SELECTED=" + std::to_string(c.selection.size()),
                                 information("STR_CANNOT_CREATE_ARRAY_OPERATION_NOT_AVAILABLE")}))
            << c.what;
    }
}

TEST_F(UnassignedCombine, TheRootAsMasterFindsTheSelectedDrivesBelowIt) {
    for (const DevicePtr& drive : drives)
        offer(drive, {"OPERATION_WRITE_ERASE_DRIVE"});
    // With no master the search starts at the root. The drives are registered again afterwards so
    // that choose can still select them by id.
    manager().ClearMasterDevice();
    for (const DevicePtr& drive : drives)
        manager().RegisterDevice(id(drive), drive);
    choose({0, 1});
    // The root offers no array creation; the drives' own operations are found.
    EXPECT_EQ(offered(), (Names{"OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_DEVICE_BLINK"}));
    // An operation that is not offered still returns details, so the result can be dereferenced;
    // it just holds no messages.
    EXPECT_TRUE(VEKSAL_PRIVATE::_SALExecuteUnassignedDrivesCombineOperation(kCreate)->messages.empty());
    VEKSAL_PRIVATE::_SALExecuteUnassignedDrivesCombineOperation("OPERATION_WRITE_DEVICE_BLINK");
    EXPECT_EQ(plain(SALGlobals.m_operationDeviceIds), (Names{ids[0], ids[1]}));
}

TEST_F(UnassignedCombine, WhyNoArrayCanBeMade) {
    // Drives 0 and 1 in separate classes are incompatible, but a drive in no class outweighs that,
    // and its reason then depends on whether the connectors differ. The maximum is inclusive: five
    // drives exceed 4, four do not. A maximum that is 0, negative or absent sets no limit, so all
    // five drives pass.
    struct Case {
        const char* what;
        std::vector<Offer> offers;
        std::vector<int> chosen;
        std::vector<const char*> connectors; // per chosen drive; nullptr: none
        const char* reason;                  // nullptr: an array can be made
    } cases[] = {
        {"classes apart", {{"SAS", "4", {0}}, {"SATA", "4", {1}}}, {0, 1}, {}, "STR_CANNOT_CREATE_ARRAY_INCOMPATIBLE_DRIVES"},
        {"not offered, connectors differ",
         {{"SAS", "4", {0}}},
         {0, 1},
         {"ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_FALSE"},
         "STR_CANNOT_CREATE_ARRAY_INCOMPATIBLE_PORT_TYPES"},
        {"not offered, connectors agree",
         {{"SAS", "4", {0}}},
         {0, 1},
         {"ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE", "ATTR_VALUE_DRIVE_ON_BOOT_CONNECTOR_TRUE"},
         "STR_CANNOT_CREATE_ARRAY_CANNOT_USE_DRIVE"},
        {"classes apart, then one not offered", {{"SAS", "4", {0}}, {"SATA", "4", {1}}}, {0, 1, 2}, {},
         "STR_CANNOT_CREATE_ARRAY_CANNOT_USE_DRIVE"},
        {"five of at most four", {{"SAS", "4", {0, 1, 2, 3, 4}}}, {0, 1, 2, 3, 4}, {},
         "STR_CANNOT_CREATE_ARRAY_EXCEED_MAX_NUM_DRIVES"},
        {"four of at most four", {{"SAS", "4", {0, 1, 2, 3, 4}}}, {0, 1, 2, 3}, {}, nullptr},
        {"maximum 0", {{"SAS", "0", {0, 1, 2, 3, 4}}}, {0, 1, 2, 3, 4}, {}, nullptr},
        {"negative maximum", {{"SAS", "-2", {0, 1, 2, 3, 4}}}, {0, 1, 2, 3, 4}, {}, nullptr},
        {"no maximum", {{"SAS", "", {0, 1, 2, 3, 4}}}, {0, 1, 2, 3, 4}, {}, nullptr},
    };
    // The tree and drives are shared by all cases, so each one replaces the capabilities of both
    // creation operations and the connector attribute of every drive it chooses.
    for (const Case& c : cases) {
        // The page's reason is that of the later boot-connector test.
        offer(a, {kBootCreate});
        give(kCreate, a, caps({interfaceClass(c.offers)}));
        give(kBootCreate, a, caps({interfaceClass(c.offers)}));
        choose(c.chosen);
        // connectors may be shorter than chosen. Drives beyond its end get the attribute cleared,
        // or a TRUE or FALSE from an earlier case would change the reason.
        for (std::size_t i = 0; i < c.chosen.size(); ++i) {
            if (i < c.connectors.size())
                set(drives[c.chosen[i]], "ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR", c.connectors[i]);
            else
                drives[c.chosen[i]]->Clear("ATTR_NAME_DRIVE_ON_BOOT_CONNECTOR");
        }
        const Names rows = page();
        // Guards the read of rows[0] below.
        ASSERT_GE(rows.size(), 1u) << c.what;
        EXPECT_EQ(rows[0], "STR_LESS_INFO:STR_SELECTED=" + std::to_string(c.chosen.size())) << c.what;
        if (c.reason) {
            // A failing case gives exactly two rows, the count and the reason, and both creation
            // operations vanish from the offer while blinking stays.
            EXPECT_EQ(rows, (Names{rows[0], information(c.reason)})) << c.what;
            EXPECT_EQ(offered(), Names{"OPERATION_WRITE_DEVICE_BLINK"}) << c.what;
        } else {
            EXPECT_EQ(rows.size(), 1u) << c.what; // no capacity on the drives: no size row
            EXPECT_EQ(offered(), (Names{kCreate, kBootCreate, "OPERATION_WRITE_DEVICE_BLINK"})) << c.what;
        }
    }
    // A matching interface node without children tells no drive count.
    CapabilityPtr bare = argument("ATTR_NAME_INTERFACE", {"SAS"});
    CapabilityPtr byId = argument("ATTR_NAME_UNIQUE_ID", {ids[0], ids[1]});
    // Replaces the offers left by the last case, for both creation operations, so that neither can
    // still supply a drive count.
    give(kCreate, a, caps({byId, bare}));
    give(kBootCreate, a, caps({byId, bare}));
    choose({0, 1});
    EXPECT_EQ(page().back(), information("STR_CANNOT_CREATE_ARRAY_OPERATION_NOT_AVAILABLE"));
}

TEST_F(UnassignedCombine, PageSizeIsTheSmallestCapacityTimesTheCountAs64BitProduct) {
    set(drives[0], "ATTR_NAME_TOTAL_KB", "292968750");  // 300 GB
    set(drives[1], "ATTR_NAME_TOTAL_KB", "142578125");  // 146 GB
    set(drives[2], "ATTR_NAME_TOTAL_KB", "585937500");  // 600 GB
    // The smallest drive sets the size: 142578125 KB times 1024 is 146000000000 bytes, and three
    // drives make 438000000000.
    choose({0, 1, 2});
    EXPECT_EQ(page(), (Names{"STR_LESS_INFO:STR_SELECTED=3",
                             "STR_LESS_INFO:STR_SIZE=" + VEKSAL_PRIVATE::_SALByteToSize(142578125ull * 1024 * 3, true)}));
    // The first drive without a capacity leaves the minimum at 0: no size.
    choose({3, 0, 1});
    EXPECT_EQ(page(), Names{"STR_LESS_INFO:STR_SELECTED=3"});
    // A product past 64 bits keeps its low 64 bits: (2^64 - 1) * 1024 * 2 is 2^64 - 2048.
    set(drives[3], "ATTR_NAME_TOTAL_KB", "18446744073709551615");
    set(drives[4], "ATTR_NAME_TOTAL_KB", "18446744073709551615");
    choose({3, 4});
    EXPECT_EQ(page().back(), "STR_LESS_INFO:STR_SIZE=" + VEKSAL_PRIVATE::_SALByteToSize(18446744073709549568ull, true));
    // No array possible while another operation is current: an empty page.
    withdraw(a, kCreate);
    // The current operation decides whether there is a page at all. With DELETE_ARRAY even the
    // count row is gone, while MOVE_LOGICAL_DRIVE gives two rows for the same selection.
    SALGlobals.m_operationDetails = VEKSAL::DetailsPtr(new VEKSAL::OperationDetails("OPERATION_WRITE_DELETE_ARRAY"));
    EXPECT_TRUE(page().empty());
    SALGlobals.m_operationDetails = VEKSAL::DetailsPtr(new VEKSAL::OperationDetails("OPERATION_WRITE_MOVE_LOGICAL_DRIVE"));
    EXPECT_EQ(page().size(), 2u);
}

TEST_F(UnassignedCombine, CarryingOutActsOnTheMasterWithTheJoinedSelection) {
    for (const DevicePtr& drive : drives)
        offer(drive, {"OPERATION_WRITE_ERASE_DRIVE"});
    choose({0, 2});
    // Emptied first, so that the id found afterwards can only come from this call.
    SALGlobals.m_operationDeviceIds.clear();
    VEKSAL::DetailsPtr result = VEKSAL_PRIVATE::_SALExecuteUnassignedDrivesCombineOperation("OPERATION_WRITE_ERASE_DRIVES");
    ASSERT_TRUE(result.get());
    EXPECT_EQ(result->operationName, "OPERATION_WRITE_ERASE_DRIVES");
    // The group erase is recorded against the controller and not against the two chosen drives,
    // unlike blinking below.
    EXPECT_EQ(plain(SALGlobals.m_operationDeviceIds), Names{id(a)});

    // Blink: the selection becomes the operation's devices, nothing performed.
    clearRecords();
    result = VEKSAL_PRIVATE::_SALExecuteUnassignedDrivesCombineOperation("OPERATION_WRITE_DEVICE_BLINK");
    EXPECT_EQ(result->operationName, "OPERATION_WRITE_DEVICE_BLINK");
    EXPECT_EQ(plain(SALGlobals.m_operationDeviceIds), (Names{ids[0], ids[2]}));
    // clearRecords above makes this cover the blink call alone: its drives are noted in the
    // globals, but no blink is performed on them.
    EXPECT_TRUE(performedOf(BLINK).empty());

    // Refused or unknown: fresh details, the globals untouched.
    SALGlobals.m_operationDeviceIds = idList({"KEPT"});
    // Held for comparison by pointer, which shows whether a refused call put other details into
    // the globals.
    VEKSAL::DetailsPtr kept = SALGlobals.m_operationDetails;
    choose({0});
    // The first name is refused because one drive is chosen and the group erase needs two; the
    // second is not a group operation of unassigned drives. Both still return details bearing the
    // name asked for.
    for (const char* name : {"OPERATION_WRITE_ERASE_DRIVES", "OPERATION_WRITE_DELETE_ARRAY"}) {
        result = VEKSAL_PRIVATE::_SALExecuteUnassignedDrivesCombineOperation(name);
        EXPECT_EQ(result->operationName, name);
        EXPECT_TRUE(result->messages.empty() && result->controls.empty()) << name;
        EXPECT_EQ(plain(SALGlobals.m_operationDeviceIds), Names{"KEPT"});
        EXPECT_EQ(SALGlobals.m_operationDetails.get(), kept.get());
    }
}

} // namespace
