// The operations offered on one selected controller, array or cache
// pseudo device, and the combined deletion of several arrays, on a built
// tree whose test operations are offered by attribute.

#include "tests/browsing/OperationCatalogueTree.h"

namespace {

using namespace OperationCatalogueTree;
typedef std::vector<std::string> Names;

// Fixture for the controller's list. Ports that a test hangs into the tree are remembered in
// ports, so that TearDown can take them out again.
class ControllerCatalogue : public Catalogue {
protected:
    // The enumeration takes no device, it reads the selection, so the controller is selected alone
    // first. A call therefore replaces whatever selection the test had made, and the returned
    // names start from an empty list.
    Names catalogue(const DevicePtr& controller) {
        selectIds({id(controller)});
        Common::vector<VEKSAL::Operation> operations;
        VEKSAL_PRIVATE::_SALEnumerateDravinControllerOperation(operations);
        return names(operations);
    }
    // The port starts without operations, a test offers them afterwards. The port is recorded at
    // once, so a test that stops at a failed assertion still has it removed.
    DevicePtr port(const DevicePtr& controller, const std::string& text) {
        DevicePtr device = add(controller, "ATTR_VALUE_TYPE_PORT", text, {});
        ports.push_back(device);
        return device;
    }
    void TearDown() override {
        // Each port is cleared through its parent, so this has to come before the base fixture's
        // teardown, while the controllers still stand.
        for (const DevicePtr& device : ports)
            device->pParent()->clear(device);
        Catalogue::TearDown();
    }
    // Holds just what port() made. A device that a test adds directly has to be cleared by that
    // test, as the LED test does with its empty controller.
    std::vector<DevicePtr> ports;
};

// Of the eight operations offered here two reach the list: the storage read and the clearing of
// the configuration. They come in the device's order, with the read first, although the offer
// names the clearing first.
TEST_F(ControllerCatalogue, OwnWritesAndTheStorageReadInDeviceOrderWithoutExcludedNames) {
    offer(a, {"OPERATION_WRITE_SET_ENCRYPTION_LOGIN", "OPERATION_WRITE_RESET_CONTROLLER",
              "OPERATION_WRITE_CLEAR_CONFIGURATION", "OPERATION_READ_STORAGE_SYSTEM_INFO", "OPERATION_READ_DEBUG_LOG",
              "OPERATION_READ_SCSI_COMMAND", "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
              "OPERATION_WRITE_CREATE_CACHING_ARRAY"});
    reenumerate();
    Common::vector<VEKSAL::Operation> operations;
    // An entry placed beforehand shows that the enumeration appends to the caller's list and does
    // not clear it.
    operations.push_back(VEKSAL::Operation("EARLIER"));
    selectIds({id(a)});
    VEKSAL_PRIVATE::_SALEnumerateDravinControllerOperation(operations);
    // The fixture's logout and blink are offered too: the logout is
    // excluded, the blink stands behind the identification LEDs entry.
    EXPECT_EQ(names(operations), (Names{"EARLIER", "OPERATION_READ_STORAGE_SYSTEM_INFO",
                                        "OPERATION_WRITE_CLEAR_CONFIGURATION",
                                        "OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS"}));
    // Index 2 is the clearing of the configuration: index 0 is the earlier entry and index 1 the
    // storage read. The label is the operation name itself.
    EXPECT_EQ(operations[2].extra, "0");
    EXPECT_EQ(operations[2].label, "OPERATION_WRITE_CLEAR_CONFIGURATION");
    // Nothing unless exactly one id is selected, nor for an unknown id.
    for (const std::vector<std::string>& selection :
         {std::vector<std::string>{}, std::vector<std::string>{id(a), id(b)}, std::vector<std::string>{"AC:NONE"}}) {
        selectIds(selection);
        Common::vector<VEKSAL::Operation> none;
        VEKSAL_PRIVATE::_SALEnumerateDravinControllerOperation(none);
        // The size printed on failure tells the selections apart: 0 for none, 2 for two
        // controllers, 1 for the unknown id.
        EXPECT_TRUE(none.empty()) << selection.size();
    }
}

// The entry for all ports needs three things together: the controller offers the mode operation
// itself, mixed mode is supported, and the controller or one of its ports has at least two port
// modes to choose from. The steps below take away one of the three at a time.
TEST_F(ControllerCatalogue, AllPortsModeNeedsTwoChoicesSomewhereAndMixedModeSupport) {
    const char* const mode = "OPERATION_WRITE_SET_PORT_MODE";
    // No device is offered this name; the enumeration derives the entry from the single mode
    // operation.
    const std::string all = "OPERATION_WRITE_SET_ALL_PORTS_MODE";
    DevicePtr p1 = port(a, "PORT:1"), p2 = port(a, "PORT:2");
    offer(a, {mode});
    offer(p1, {mode});
    offer(p2, {mode});
    set(a, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    const std::string modeName = "ATTR_NAME_PORT_MODE";
    // Choices are counted for each device and not summed. In the first case three devices hold one
    // differing value each and nothing is offered. In the second, port 2 alone has two, and in the
    // third the controller alone has two while the ports have none.
    struct Case {
        std::vector<std::string> controller, port1, port2;
        bool offered;
    } cases[] = {
        {{"HBA"}, {"RAID"}, {"MIXED"}, false},
        {{"HBA"}, {"RAID"}, {"RAID", "HBA"}, true},
        {{"HBA", "RAID"}, {}, {}, true},
    };
    for (const Case& c : cases) {
        // All three devices are given their arguments anew, so that no case inherits two choices
        // from the one before.
        give(mode, a, caps({argument(modeName, c.controller)}));
        give(mode, p1, caps({argument(modeName, c.port1)}));
        give(mode, p2, caps({argument(modeName, c.port2)}));
        const Names offered = catalogue(a);
        // The list holds other entries too, such as the one for the identification LEDs, so this
        // name is counted. The count of 1 also shows that it is not repeated for each device.
        EXPECT_EQ(std::count(offered.begin(), offered.end(), all), c.offered ? 1 : 0) << c.controller.size();
    }
    // An interface argument offers no choice, however many values it lists.
    give(mode, a, caps({argument("ATTR_NAME_INTERFACE", {"SAS", "SATA", "NVME"})}));
    // Port 2 gets a single mode and port 1 still has the empty list of the last case, so the
    // interface argument with its three values is the one place with more than one value.
    give(mode, p2, caps({argument(modeName, {"RAID"})}));
    Names offered = catalogue(a);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), all), 0);
    // Two choices without mixed-mode support, or without the controller's own operation.
    give(mode, a, caps({argument(modeName, {"HBA", "RAID"})}));
    set(a, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_FALSE");
    // The controller now has two modes to choose from, so the missing support alone keeps the
    // entry away.
    offered = catalogue(a);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), all), 0);
    set(a, "ATTR_NAME_HBA_MIXED_MODE_SUPPORTED", "ATTR_VALUE_HBA_MIXED_MODE_SUPPORTED_TRUE");
    withdraw(a, mode);
    // Support is back, and withdrawing the operation took the controller's two choices with it.
    // Port 1 gets two instead, which leaves the controller's own operation as the one missing
    // condition.
    give(mode, p1, caps({argument(modeName, {"HBA", "RAID"})}));
    offered = catalogue(a);
    EXPECT_EQ(std::count(offered.begin(), offered.end(), all), 0);
}

// The raw mode operation is replaced by entries that depend on the current mode and the two
// settings. When the mode agrees with the HBA setting the entry switches to the other mode; when
// they differ it is a CANCEL entry. Mode HBA with the setting off, for example, gives
// ENABLE_DRAVIN_CANCEL.
TEST_F(ControllerCatalogue, ModeSwitchEntriesFollowModeSettingsAndAdapter) {
    offer(a, {"OPERATION_WRITE_SET_HBA_MODE"});
    // Without the blink there is no entry for the identification LEDs, so the whole list can be
    // compared with the table.
    withdraw(a, BLINK);
    // Each row is checked for two adapter types. For the KORHBA type the same choice appears under
    // other names: DRAVIN becomes RAID and HBA becomes HBA_RAID. The raw name in the last row
    // stays the same for both.
    struct Case {
        const char* mode; // nullptr: no mode attribute
        bool hba, mixed;
        Names other, korHba;
    } cases[] = {
        {nullptr, false, true, {}, {}},
        {"ATTR_VALUE_CONTROLLER_MODE_HBA", true, false, {"OPERATION_WRITE_ENABLE_DRAVIN"}, {"OPERATION_WRITE_ENABLE_RAID"}},
        {"ATTR_VALUE_CONTROLLER_MODE_HBA", false, false, {"OPERATION_WRITE_ENABLE_DRAVIN_CANCEL"},
         {"OPERATION_WRITE_ENABLE_RAID_CANCEL"}},
        {"ATTR_VALUE_CONTROLLER_MODE_DRAVIN", false, true, {"OPERATION_WRITE_ENABLE_HBA"},
         {"OPERATION_WRITE_ENABLE_HBA_RAID"}},
        {"ATTR_VALUE_CONTROLLER_MODE_DRAVIN", true, false, {"OPERATION_WRITE_ENABLE_HBA_CANCEL"},
         {"OPERATION_WRITE_ENABLE_HBA_RAID_CANCEL"}},
        {"ATTR_VALUE_CONTROLLER_MODE_MIXED", false, true, {"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_ENABLE_HBA"},
         {"OPERATION_WRITE_ENABLE_RAID", "OPERATION_WRITE_ENABLE_HBA_RAID"}},
        {"ATTR_VALUE_CONTROLLER_MODE_MIXED", true, true, {}, {}},
        {"ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", true, true,
         {"OPERATION_WRITE_ENABLE_DRAVIN", "OPERATION_WRITE_ENABLE_HBA"},
         {"OPERATION_WRITE_ENABLE_RAID", "OPERATION_WRITE_ENABLE_HBA_RAID"}},
        {"ATTR_VALUE_CONTROLLER_MODE_UNKNOWN", true, false, {}, {}},
        {"ATTR_VALUE_CONTROLLER_MODE_OTHER", false, false, {"OPERATION_WRITE_SET_HBA_MODE"},
         {"OPERATION_WRITE_SET_HBA_MODE"}},
    };
    // The controller is shared by all rows, so each row sets or clears the mode and sets both
    // flags again. The adapter type is also set back, because the previous row ended on KORHBA.
    for (const Case& c : cases) {
        if (c.mode)
            set(a, "ATTR_NAME_CONTROLLER_MODE", c.mode);
        else
            a->Clear("ATTR_NAME_CONTROLLER_MODE");
        set(a, "ATTR_NAME_HBA_MODE_ENABLED", c.hba ? "ATTR_VALUE_HBA_MODE_ENABLED_TRUE" : "ATTR_VALUE_HBA_MODE_ENABLED_FALSE");
        set(a, "ATTR_NAME_HBA_MIXED_MODE_ENABLED",
            c.mixed ? "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_TRUE" : "ATTR_VALUE_HBA_MIXED_MODE_ENABLED_FALSE");
        set(a, "ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_OTHER");
        EXPECT_EQ(catalogue(a), c.other) << (c.mode ? c.mode : "no mode") << c.hba << c.mixed;
        set(a, "ATTR_NAME_ADAPTER_TYPE", "ATTR_VALUE_ADAPTER_TYPE_KORHBA");
        EXPECT_EQ(catalogue(a), c.korHba) << (c.mode ? c.mode : "no mode") << c.hba << c.mixed;
    }
}

// What counts is the number of arguments other than the right physical switch, not the number of
// values. Two values of the switch alone give no entry, while the switch and a queue depth with
// one value each do.
TEST_F(ControllerCatalogue, ParametersOnlyWithMoreThanTheRightPhysicalSwitch) {
    const char* const parameters = "OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS";
    offer(a, {parameters});
    withdraw(a, BLINK);
    give(parameters, a, caps({argument("ATTR_NAME_RIGHT_PHYS_ENABLED", {"A", "B"})}));
    EXPECT_TRUE(catalogue(a).empty());
    // An operation that is offered but has no arguments at all gives no entry either.
    give(parameters, a, caps({}));
    EXPECT_TRUE(catalogue(a).empty());
    give(parameters, a, caps({argument("ATTR_NAME_RIGHT_PHYS_ENABLED", {"A"}), argument("ATTR_NAME_QUEUE_DEPTH", {"8"})}));
    EXPECT_EQ(catalogue(a), Names{parameters});
}

// The single operations show up as entries for the whole controller. The limit comes from the
// controller's own operation, the discovery protocol from its ports, and two ports offering it
// still make one entry.
TEST_F(ControllerCatalogue, LedsPhyLimitAndOneDiscoveryProtocolEntry) {
    // The LED entry needs a drive of a set the LED page offers.
    set(drives[1], "ATTR_NAME_DRIVE_TYPE", "ATTR_VALUE_DRIVE_TYPE_UNASSIGNED");
    offer(a, {"OPERATION_WRITE_SET_PORT_PHY_LIMIT"});
    DevicePtr p1 = port(a, "PORT:1"), p2 = port(a, "PORT:2");
    offer(p1, {"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL"});
    offer(p2, {"OPERATION_WRITE_SET_BACKPLANE_DISCOVERY_PROTOCOL"});
    EXPECT_EQ(catalogue(a), (Names{"OPERATION_WRITE_MANAGE_IDENTIFICATION_LEDS", "OPERATION_WRITE_SET_ALL_PORTS_PHY_LIMIT",
                                   "OPERATION_WRITE_SET_ALL_BACKPLANE_DISCOVERY_PROTOCOL"}));
    // A controller that may blink but holds no drive lights no LEDs.
    DevicePtr empty = add(root, SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, "AC-EMPTY", {BLINK});
    // An unknown id gives an empty list as well, so the new controller is refreshed and registered
    // before it is asked. Otherwise the expectation would hold for the wrong reason.
    empty->RefreshOperations();
    manager().RegisterDevice(id(empty), empty);
    EXPECT_TRUE(catalogue(empty).empty());
    // This controller did not come from port(), so TearDown does not know it and it is cleared
    // from the root here.
    root->clear(empty);
}

// The alias gives these tests a suite name of their own on the unchanged fixture.
typedef Catalogue ArrayCatalogue;

// The acceleration operation never appears under its own name. It becomes a disable entry when the
// array's mode is the accelerated path, and an enable entry when the mode is the controller cache
// or is not set.
TEST_F(ArrayCatalogue, ArrayWritesWithoutExclusionsAndThePathEntryUnderTheOneNameItsHandlerMapsBack) {
    offer(a1, {"OPERATION_WRITE_EXPAND_ARRAY", "OPERATION_WRITE_MOVE_ARRAY", "OPERATION_WRITE_CREATE_LOGICAL_DRIVE",
               "OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION", "OPERATION_READ_SCSI_COMMAND",
               "OPERATION_READ_STORAGE_SYSTEM_INFO", "OPERATION_READ_DEBUG_LOG"});
    reenumerate();
    struct Case {
        const char* mode; // nullptr: no mode attribute
        const char* entry;
    } cases[] = {{nullptr, "OPERATION_WRITE_ENABLE_QR_SSD_PATHORA"},
                 {"ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH", "OPERATION_WRITE_DISABLE_QR_SSD_PATHORA"},
                 {"ATTR_VALUE_ACCELERATION_MODE_CONTROLLER_CACHE", "OPERATION_WRITE_ENABLE_QR_SSD_PATHORA"}};
    // The row without a mode has to stay first: the loop sets the attribute but does not clear it,
    // so a later row would still see the mode of the one before.
    for (const Case& c : cases) {
        if (c.mode)
            set(a1, "ATTR_NAME_ACCELERATION_MODE", c.mode);
        Common::vector<VEKSAL::Operation> operations;
        // Unlike the controller's enumeration this one is handed the id, so the test makes no
        // selection.
        VEKSAL_PRIVATE::_SALEnumerateLogicalArrayOperation(operations, id(a1));
        EXPECT_EQ(names(operations), (Names{"OPERATION_READ_STORAGE_SYSTEM_INFO", "OPERATION_WRITE_DELETE_ARRAY",
                                            "OPERATION_WRITE_CREATE_LOGICAL_DRIVE", c.entry}));
    }
    Common::vector<VEKSAL::Operation> none;
    VEKSAL_PRIVATE::_SALEnumerateLogicalArrayOperation(none, "AR:NONE");
    EXPECT_TRUE(none.empty());
}

// At least two arrays are needed and each selected id must be an array that can be deleted. A3
// does not offer deletion, and one unknown id spoils the set even beside two deletable arrays.
TEST_F(ArrayCatalogue, CombinedDeletionOfferedForTwoArraysThatBothDelete) {
    struct Case {
        std::vector<std::string> ids;
        bool offered;
    } cases[] = {{{}, false}, {{"AR:A1"}, false}, {{"AR:A1", "AR:A2"}, true}, {{"AR:A1", "AR:A3"}, false},
                 {{"AR:A1", "AR:A2", "AR:NONE"}, false}};
    for (const Case& c : cases) {
        selectIds(c.ids);
        Common::vector<VEKSAL::Operation> operations;
        VEKSAL_PRIVATE::_SALGetArraysCombineOperations(operations);
        EXPECT_EQ(names(operations), c.offered ? Names{"STR_DELETE_SELECTED_ARRAYS"} : Names{}) << c.ids.size();
    }
}

// Puts a button on one line for comparison. An empty operation stays visible as a pair of
// brackets, as in "STR_NO Dismiss [] default".
std::string buttonText(const VEKSAL::OperationButton& button) {
    return button.label + " " + button.action + " [" + button.operation + "]" + (button.isDefault ? " default" : "");
}

TEST_F(ArrayCatalogue, CombinedDeletionConfirmsInAPopupOrRefusesWithCancel) {
    // Starts without a current page, so that finding the confirmation there later proves that the
    // call stored it.
    SALGlobals.m_operationDetails = VEKSAL::DetailsPtr();
    selectIds({"AR:A1", "AR:A2"});
    VEKSAL::DetailsPtr confirm = VEKSAL_PRIVATE::_SALExecuteArraysCombineOperation("STR_DELETE_SELECTED_ARRAYS");
    EXPECT_EQ(confirm->displayType, "POPUP");
    ASSERT_EQ(confirm->messages.size(), 1u);
    EXPECT_EQ(confirm->messages[0].type + " " + confirm->messages[0].texts[0], "CONFIRM STR_WARNING_DELETE_ARRAY");
    ASSERT_EQ(confirm->buttons.size(), 2u);
    EXPECT_EQ(buttonText(confirm->buttons[0]), "STR_YES Execute [STR_DELETE_SELECTED_ARRAYS]");
    EXPECT_EQ(buttonText(confirm->buttons[1]), "STR_NO Dismiss [] default");
    // The stored page is the returned object itself and not a copy, so the Yes button and the
    // current page belong together.
    EXPECT_EQ(SALGlobals.m_operationDetails.get(), confirm.get());

    // One array that does not offer deletion is enough for the refusal, and so is an empty
    // selection.
    for (const std::vector<std::string>& ids : {std::vector<std::string>{"AR:A1", "AR:A3"}, std::vector<std::string>{}}) {
        selectIds(ids);
        VEKSAL::DetailsPtr refused = VEKSAL_PRIVATE::_SALExecuteArraysCombineOperation("STR_DELETE_SELECTED_ARRAYS");
        EXPECT_EQ(refused->displayType, "NORMAL");
        ASSERT_EQ(refused->messages.size(), 1u);
        EXPECT_EQ(refused->messages[0].type + " " + refused->messages[0].texts[0], "ERROR STR_ERROR_ARRAY_DELETE_ALL");
        ASSERT_EQ(refused->buttons.size(), 1u);
        EXPECT_EQ(buttonText(refused->buttons[0]), "STR_CANCEL Dismiss []");
        // A refusal is returned but not stored; the confirmation from before is still the current
        // page.
        EXPECT_EQ(SALGlobals.m_operationDetails.get(), confirm.get());
    }
    // Deleting a single array is not the combined operation, so the answer is a page without
    // messages or buttons.
    VEKSAL::DetailsPtr other = VEKSAL_PRIVATE::_SALExecuteArraysCombineOperation("OPERATION_WRITE_DELETE_ARRAY");
    EXPECT_TRUE(other->messages.empty());
    EXPECT_TRUE(other->buttons.empty());
    // The current page is global and outlives the fixture, so it is released here for the tests
    // that follow.
    SALGlobals.m_operationDetails = VEKSAL::DetailsPtr();
}

typedef Catalogue NewArrayPage;

// Both a1 and a2 get the same offers, so the Dismiss button that a1 has and a2 lacks depends on
// the array itself. Where there are no follow-ups to offer, as for a3 or an unknown id, Dismiss is
// the one button and the default.
TEST_F(NewArrayPage, SuccessNoteWithFollowUpsAndDismissOnlyWhenTheArrayMayBeLeft) {
    const char* const followUps[] = {"OPERATION_WRITE_CREATE_LOGICAL_DRIVE", "OPERATION_WRITE_MANAGE_SPARE_DRIVE",
                                     "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"};
    // The healing operation is offered beside the three follow-ups and is missing from the
    // expected buttons: being offered by the array is not enough to become one.
    for (const DevicePtr& array : {a1, a2})
        offer(array, {followUps[0], followUps[1], followUps[2], "OPERATION_WRITE_HEAL_ARRAY"});
    // Fills a page that already has a message and a button, runs the function on it and flattens
    // the result to device id, messages and buttons. The earlier entries are missing from all
    // expected results, so the function replaces them.
    auto pageOf = [](const std::string& arrayId) {
        // The function gets no device argument; the array comes from the global target ids, which
        // are set before each call.
        SALGlobals.m_operationDeviceIds = idList({arrayId});
        VEKSAL::DetailsPtr details(new VEKSAL::OperationDetails("OPERATION_WRITE_CREATE_LOGICAL_DRIVE"));
        details->messages.push_back(VEKSAL::OperationMessage("ERROR", "STR_EARLIER"));
        details->buttons.push_back(VEKSAL::OperationButton("STR_EARLIER", true, VEKSAL::ButtonActionDismiss));
        VEKSAL_PRIVATE::_SALGetNewArrayDetails(details, "STR_CREATE_LOGICAL_DRIVE_SUCCESSFUL");
        Names out = {details->deviceId};
        for (const VEKSAL::OperationMessage& message : details->messages)
            out.push_back(message.type + " " + message.texts[0]);
        for (const VEKSAL::OperationButton& button : details->buttons)
            out.push_back(buttonText(button));
        return out;
    };
    const std::string note = "NOTE STR_CREATE_LOGICAL_DRIVE_SUCCESSFUL";
    // In the array's own order of operations.
    const Names buttons = {
        "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE Execute [OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE]",
        "OPERATION_WRITE_CREATE_LOGICAL_DRIVE Execute [OPERATION_WRITE_CREATE_LOGICAL_DRIVE]",
        "OPERATION_WRITE_MANAGE_SPARE_DRIVE Execute [OPERATION_WRITE_MANAGE_SPARE_DRIVE]"};
    Names empty = {id(a2), note};
    empty.insert(empty.end(), buttons.begin(), buttons.end());
    EXPECT_EQ(pageOf(id(a2)), empty);
    Names holding = {id(a1), note};
    holding.insert(holding.end(), buttons.begin(), buttons.end());
    holding.push_back("STR_DISMISS Dismiss [] default");
    EXPECT_EQ(pageOf(id(a1)), holding);
    EXPECT_EQ(pageOf(id(a3)), (Names{id(a3), note, "STR_DISMISS Dismiss [] default"}));
    // An id that is not registered is still written to the page, and the success note is given as
    // for a known array.
    EXPECT_EQ(pageOf("AR:NONE"), (Names{"AR:NONE", note, "STR_DISMISS Dismiss [] default"}));
    // The target ids are global as well, so none is left for a later test.
    SALGlobals.m_operationDeviceIds.clear();
}

typedef Catalogue CacheCatalogue;

TEST_F(CacheCatalogue, ControllerCacheAndCacheManagerLists) {
    // Reads both lists under the same selection and pairs them, so that one expectation covers the
    // two enumerations.
    auto lists = [this]() {
        Common::vector<VEKSAL::Operation> cache, manager;
        VEKSAL_PRIVATE::_SALEnumerateControllerCacheOperation(cache);
        VEKSAL_PRIVATE::_SALEnumerateControllerCacheManagersOperation(manager);
        return std::make_pair(names(cache), names(manager));
    };
    ASSERT_TRUE(this->manager().SelectDevice(id(a)));
    // The operations the fixture itself gives the controller, logout and blink, belong to neither
    // cache list.
    EXPECT_EQ(lists(), std::make_pair(Names{}, Names{}));
    // The expected order is the reverse of the order in which the operations are offered below.
    const Names controller = {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "OPERATION_WRITE_RECOVER_CACHE_MODULE",
                              "OPERATION_WRITE_CREATE_CACHING_ARRAY"};
    offer(a, {"OPERATION_WRITE_CREATE_CACHING_ARRAY", "OPERATION_WRITE_RECOVER_CACHE_MODULE",
              "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"});
    // Two caching arrays: with the creation offered neither is looked at.
    set(a2, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
    set(a3, "ATTR_NAME_ARRAY_TYPE", "ATTR_VALUE_ARRAY_TYPE_CACHE");
    // Both arrays could add an entry to the manager's list, so its staying the same as the cache
    // list shows that they were not consulted.
    offer(a2, {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"});
    offer(a3, {"OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE"});
    EXPECT_EQ(lists(), std::make_pair(controller, controller));
    // Without the creation the cache list just gets shorter, while the manager's list goes on to
    // the caching array.
    withdraw(a, "OPERATION_WRITE_CREATE_CACHING_ARRAY");
    const Names two = {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "OPERATION_WRITE_RECOVER_CACHE_MODULE"};
    // The first caching array in search order decides: a2 deletes, a3 does not.
    EXPECT_EQ(lists(), std::make_pair(two, Names{"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR",
                                                 "OPERATION_WRITE_RECOVER_CACHE_MODULE",
                                                 "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE",
                                                 "OPERATION_WRITE_DELETE_CACHING_ARRAY"}));
    // Once a2 no longer offers its deletion, the entry for deleting the caching array goes too,
    // which shows that it was derived from that operation. The creation of a caching logical drive
    // is then the last entry.
    withdraw(a2, DELETE_ARRAY);
    EXPECT_EQ(lists().second.back(), "OPERATION_WRITE_CREATE_CACHING_LOGICAL_DRIVE");
}

} // namespace

namespace {

using namespace OperationCatalogueTree;
// Both unnamed namespaces of a source file are the same one, and C++ allows a typedef to be
// repeated there for the same type.
typedef std::vector<std::string> Names;

typedef Catalogue CatalogueDispatch;

// Goes through the public call, which has to choose the list from the selection: the kind of a
// single device, the suffix of a pseudo id, or several arrays together.
TEST_F(CatalogueDispatch, TheOperationListFollowsTheSelectedKindAndPseudoId) {
    // The three operations tell the lists apart: the recovery appears for the controller and for
    // both cache ids, the clearing for the controller alone, and the accelerator for the cache ids
    // alone.
    offer(a, {"OPERATION_WRITE_RECOVER_CACHE_MODULE", "OPERATION_WRITE_CLEAR_CONFIGURATION",
              "OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR"});
    // The array has no acceleration mode set, so this appears as the enable entry for the path.
    offer(a1, {"OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION"});
    withdraw(a, BLINK);
    // Each pseudo id is registered as standing for the controller. The two give equal lists here,
    // because no caching array is set up that would add to the second.
    manager().RegisterPseudoDevice(id(a) + ":CC", id(a));
    manager().RegisterPseudoDevice(id(a) + ":CM", id(a));
    struct Case {
        std::vector<std::string> selection;
        Names offered;
    } cases[] = {
        {{id(a)}, {"OPERATION_WRITE_RECOVER_CACHE_MODULE", "OPERATION_WRITE_CLEAR_CONFIGURATION"}},
        {{id(a) + ":CC"}, {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "OPERATION_WRITE_RECOVER_CACHE_MODULE"}},
        {{id(a) + ":CM"}, {"OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR", "OPERATION_WRITE_RECOVER_CACHE_MODULE"}},
        {{id(a1)}, {"OPERATION_WRITE_DELETE_ARRAY", "OPERATION_WRITE_ENABLE_QR_SSD_PATHORA"}},
        {{id(a1), id(a2)}, {"STR_DELETE_SELECTED_ARRAYS"}},
    };
    for (const Case& c : cases) {
        // The enumeration reads the selection, so a refused selection ends the test before a list
        // is compared that does not belong to the case.
        ASSERT_TRUE(manager().SelectDevices(idList(c.selection))) << c.selection[0];
        EXPECT_EQ(names(VEKSAL::SALEnumerateOperations()), c.offered) << c.selection[0];
    }
}

} // namespace
