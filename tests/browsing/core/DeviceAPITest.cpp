// The browsing layer's device interface on a built tree: type words with
// the pseudo devices of a controller, HBA-only controllers, the children a
// kind publishes, lists, filters and allowed tasks.

#include "browsing/core/SALDeviceAPI.h"
#include "storage/schema/StorageModDeviceNames.h"
#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;

const char* const CACHE_ARRAY = SM::Array::ATTR_VALUE_ARRAY_TYPE_CACHE;
const char* const CACHE_DRIVE = "ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE";
// A caching drive with this status is listed when children are published, and so is the caching
// array that holds it. The caching array and drive without it stay off the lists.
const char* const UNUSABLE = "ATTR_VALUE_STATUS_UNSUPPORTED_ON_THIS_CONTROLLER";

class DeviceAPI : public Tree {
protected:
    // Changes the device it is given and returns that same device, so calls can be nested around
    // add() or around each other, as for the drive that needs both a type and a status.
    static DevicePtr with(const DevicePtr& device, const char* name, const std::string& value) {
        device->Receive(Core::Attribute(name, Core::AttributeValue(value)));
        return device;
    }
};

// The word depends on more than the kind of device: the array type and the logical drive type
// choose the Cachora words, the drive type marks an unassigned drive, and a controller id with a
// registered suffix names one of its pseudo devices.
TEST_F(DeviceAPI, TypeWords) {
    DevicePtr cacheArray = with(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:BC", {}), SM::Array::ATTR_NAME_ARRAY_TYPE,
                                CACHE_ARRAY);
    DevicePtr cacheDrive = with(add(cacheArray, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:BC", {}),
                                "ATTR_NAME_LOGICAL_DRIVE_TYPE", CACHE_DRIVE);
    DevicePtr unassigned = with(add(b, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:BU", {}),
                                SM::PhysicalDrive::ATTR_NAME_DRIVE_TYPE, SM::PhysicalDrive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    DevicePtr port = add(b, SM::Port::ATTR_VALUE_TYPE_PORT, "PORT:B1", {});
    // This kind has no word of its own, so its raw type value comes back.
    DevicePtr enclosure = add(b, "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ENC:B1", {});
    // The bare :CM is registered to the same controller as the other two. It gets that
    // controller's word, which shows that registration under a name ending in :CM is not enough to
    // make a cache manager.
    for (const std::string& pseudo : {id(a) + ":CM", id(a) + ":EM", std::string(":CM")})
        manager().RegisterPseudoDevice(pseudo, id(a));

    struct Case {
        std::string id;
        const char* word;
    } cases[] = {
        {id(a), "TypeDravinController"},
        {id(a) + ":CM", "TypeCacheManager"},
        {id(a) + ":EM", "TypeEncryptionManager"},
        {":CM", "TypeDravinController"},  // too short for a pseudo id
        {id(a) + ":XX", ""},              // registered nowhere, in no tree
        {id(hba), "TypeHostBusAdapter"},
        {id(a1), "TypeLogicalArray"},
        {id(cacheArray), "TypeCachoraArray"},
        {id(ld), "TypeLogicalDrive"},
        {id(cacheDrive), "TypeCachora"},
        {id(drives[0]), "TypeAssignedDrive"},
        {id(unassigned), "TypeUnassignedDrive"},
        {id(port), "TypePort"},
        {id(enclosure), "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE"},  // not registered: found in the tree
    };
    for (const Case& c : cases)
        EXPECT_EQ(VEKSAL::SALGetDeviceType(c.id), c.word) << c.id;
}

// HBA mode on the controller settles the answer, even with a mixed port. In the other mode a
// single port that is not in HBA mode gives false, and a controller without ports gives true
// because no port speaks against it.
TEST_F(DeviceAPI, ControllersThatWorkOnlyAsAdapters) {
    const char* MODE = "ATTR_NAME_CONTROLLER_MODE";
    const char* PORT_MODE = SM::Port::ATTR_NAME_PORT_MODE;
    struct Case {
        const char* what;
        const char* controllerMode;
        std::vector<const char*> portModes;  // nullptr: a port without a mode
        bool hbaOnly;
    } cases[] = {
        {"controller in HBA mode", "ATTR_VALUE_CONTROLLER_MODE_HBA", {"ATTR_VALUE_PORT_MODE_MIXED"}, true},
        {"every port in HBA mode", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN",
         {SM::Port::ATTR_VALUE_PORT_MODE_HBA, SM::Port::ATTR_VALUE_PORT_MODE_HBA}, true},
        {"one port mixed", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN",
         {SM::Port::ATTR_VALUE_PORT_MODE_HBA, "ATTR_VALUE_PORT_MODE_MIXED"}, false},
        {"a port without a mode", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN", {SM::Port::ATTR_VALUE_PORT_MODE_HBA, nullptr},
         false},
        {"no ports", "ATTR_VALUE_CONTROLLER_MODE_DRAVIN", {}, true},
    };
    // One counter numbers controllers and ports together, so no id repeats over the cases: the
    // first makes AC:HBA1 and PORT:2, the second AC:HBA3, PORT:4 and PORT:5.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // These controllers are not added to the fixture's tree, so each case sees just the ports
        // it attaches itself.
        DevicePtr controller = TestKinds::plain(SM::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                                                "AC:HBA" + std::to_string(++n));
        with(controller, MODE, c.controllerMode);
        for (const char* mode : c.portModes) {
            DevicePtr port = TestKinds::plain(SM::Port::ATTR_VALUE_TYPE_PORT, "PORT:" + std::to_string(++n));
            // Leaving the attribute off is a case of its own: a port with no mode does not pass as
            // an HBA port, so the HBA port beside it is not enough.
            if (mode != nullptr)
                with(port, PORT_MODE, mode);
            controller->receive(port);
        }
        EXPECT_EQ(VEKSAL_PRIVATE::_SALIsControllerHBAOnly(controller), c.hbaOnly);
    }
}

// Listing and registering are separate results of one publishing call: a usable caching device is
// registered although its id is left out of the list.
TEST_F(DeviceAPI, PublishedChildrenListCachingArraysAndDrivesOnlyWhileUnusable) {
    DevicePtr usableCache = with(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:C1", {}), SM::Array::ATTR_NAME_ARRAY_TYPE,
                                 CACHE_ARRAY);
    DevicePtr usableDrive = with(add(usableCache, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:C1", {}),
                                 "ATTR_NAME_LOGICAL_DRIVE_TYPE", CACHE_DRIVE);
    DevicePtr unusableCache = with(add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:C2", {}),
                                   SM::Array::ATTR_NAME_ARRAY_TYPE, CACHE_ARRAY);
    // An ordinary drive inside a caching array is listed by its own type. Its OK status does not
    // keep the array off the list, since the unusable drive next to it is enough.
    with(add(unusableCache, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:C2a", {}), "ATTR_NAME_STATUS", "OK");
    DevicePtr unusableDrive = add(unusableCache, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, "LD:C2b", {});
    with(with(unusableDrive, "ATTR_NAME_LOGICAL_DRIVE_TYPE", CACHE_DRIVE), "ATTR_NAME_STATUS", UNUSABLE);
    DevicePtr plainArray = add(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, "AR:P", {});
    // The register starts again with the controller alone. The check below confirms that none of
    // the five devices is known, so a registration found later comes from publishing.
    manager().ClearMasterDevice();
    manager().RegisterDevice(id(b), b);
    for (const DevicePtr& device : {usableCache, usableDrive, unusableCache, unusableDrive, plainArray})
        ASSERT_FALSE(registered(device));

    Common::vector<std::string> arrays;
    // The value already in the list shows that ids are appended and what the caller collected
    // before is kept.
    arrays.push_back("earlier");
    VEKSAL_PRIVATE::_SALPublishDeviceChildren(b, SM::Array::ATTR_VALUE_TYPE_ARRAY, arrays);
    EXPECT_EQ(plain(arrays), (std::vector<std::string>{"earlier", "AR:C2", "AR:P"}));
    for (const DevicePtr& device : {usableCache, unusableCache, plainArray})
        EXPECT_TRUE(registered(device)) << id(device);

    Common::vector<std::string> drivesFound;
    // The drives lie below the arrays and not directly below the controller, so the search has to
    // go deeper than one level.
    VEKSAL_PRIVATE::_SALPublishDeviceChildren(b, SM::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, drivesFound);
    EXPECT_EQ(plain(drivesFound), (std::vector<std::string>{"LD:C2a", "LD:C2b"}));
    EXPECT_TRUE(registered(usableDrive)) << "registered although not listed";
    // The master recorded for the drive is the controller it was published for, not the array that
    // contains it.
    EXPECT_EQ(manager().GetMasterDevice("LD:C1"), id(b));
}

TEST_F(DeviceAPI, ListsFiltersAndSupportedTypes) {
    // The comparison includes the order. The list does not hold each word that SALGetDeviceType
    // can return: TypePort is absent.
    EXPECT_EQ(plain(VEKSAL::SALEnumerateSupportedDeviceTypes()),
              (std::vector<std::string>{"TypeDravinController", "TypeHostBusAdapter", "TypeLogicalArray",
                                        "TypeLogicalDrive", "TypeSolidStateDevice", "TypeUnassignedDrive",
                                        "TypeAssignedDrive", "TypeConfiguredDrive", "TypeCacheManager",
                                        "TypeCachoraArray", "TypeCachora", "TypeEncryptionManager"}));
    // Emptying the records first leaves just the next two calls in the log. A supported word
    // without devices and an unknown word both give an empty list, and both are still logged.
    clearRecords();
    EXPECT_TRUE(VEKSAL::SALEnumerateDevices("TypeCachora").empty());
    EXPECT_TRUE(VEKSAL::SALEnumerateDevices("NoSuchType").empty());
    EXPECT_EQ(logText(), "SAL: Devices Enumerated\r\nSAL: Devices Enumerated\r\n");

    clearRecords();
    // A word outside the supported list, a supported one and an unknown one all get the same named
    // filter without entries, so a caller cannot tell an unknown type from the filter alone.
    for (const char* word : {"TypePort", "TypeCachora", "NoSuchType"}) {
        VEKSAL::Filter filter = VEKSAL::SALGetDeviceFilterInfo(word);
        EXPECT_EQ(filter.name, "EMPTY_FILTER") << word;
        EXPECT_TRUE(filter.entries.empty()) << word;
    }
    EXPECT_EQ(logText(), "SAL: Filter Info Requested\r\nSAL: Filter Info Requested\r\nSAL: Filter Info Requested\r\n");

    // With the root selected, listing a kind other than controllers re-enumerates the whole tree.
    ASSERT_TRUE(VEKSAL::SALSelectDevice(id(root)));
    // Cleared after the selection, so that the reads counted below belong to the listing alone.
    clearRecords();
    VEKSAL::SALEnumerateDevices("TypeLogicalDrive");
    EXPECT_EQ(reads().size(), 12u);
}

// Configuration is offered for the controller while nobody else holds it. The host bus adapter, a
// drive and even an id that names no device still get diagnostics, so the list is not empty in
// these cases.
TEST_F(DeviceAPI, AllowedTasks) {
    const std::vector<std::string> both = {"SALTaskConfiguration", "SALTaskDiagnostics"};
    const std::vector<std::string> diagnostics = {"SALTaskDiagnostics"};
    EXPECT_EQ(plain(VEKSAL::SALEnumerateDeviceAllowedTasks(id(a))), both);
    EXPECT_FALSE(VEKCOMMON::IsControllerLockedByMe(a)) << "the check takes no lock";
    EXPECT_EQ(plain(VEKSAL::SALEnumerateDeviceAllowedTasks(id(hba))), diagnostics);
    EXPECT_EQ(plain(VEKSAL::SALEnumerateDeviceAllowedTasks(id(drives[0]))), diagnostics);
    EXPECT_EQ(plain(VEKSAL::SALEnumerateDeviceAllowedTasks("PD:none")), diagnostics);

    HeldByOther holder(a);
    // The wait is needed because, until the other holder has the controller, the query could still
    // answer with both tasks. Once it is held, configuration drops out and diagnostics stays.
    ASSERT_TRUE(holder.waitReady());
    EXPECT_EQ(plain(VEKSAL::SALEnumerateDeviceAllowedTasks(id(a))), diagnostics);
    EXPECT_EQ(holder.finish(), 0);
}

TEST_F(DeviceAPI, SelectionEntryPoints) {
    ASSERT_TRUE(VEKSAL::SALSelectDevice(id(drives[0])));
    // Selecting a list replaces the earlier selection instead of adding to it: drives[0] is gone
    // afterwards, and unselecting drives[1] leaves drives[2] alone.
    ASSERT_TRUE(VEKSAL::SALSelectDevices(idList({id(drives[1]), id(drives[2])})));
    EXPECT_TRUE(VEKSAL::SALUnselectDevice(id(drives[1])));
    EXPECT_EQ(plain(SALGlobals.m_selectedDeviceIds), std::vector<std::string>{id(drives[2])});
    // An empty list is refused with false, and the reason is left in the last error tag.
    EXPECT_FALSE(VEKSAL::SALSelectDevices(idList({})));
    EXPECT_EQ(VEKSAL::SALGetLastErrorTag(), "Invalid device ID");

    // The argument decides whether the master is reset along with the selection. With false the
    // controller of the selected drives remains master; with true the root takes its place, even
    // though the selection is already empty by then.
    VEKSAL::SALClearDeviceSelection(false);
    EXPECT_TRUE(SALGlobals.m_selectedDeviceIds.empty());
    EXPECT_EQ(manager().master().get(), a.get()) << "the master stays";
    VEKSAL::SALClearDeviceSelection(true);
    EXPECT_EQ(manager().master().get(), root.get());
}

} // namespace
