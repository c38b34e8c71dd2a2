// Selection on a built tree with the simulated clock: one device moving the
// master (logout, unlock, the 9-second re-enumeration), several devices of
// one master, unselecting, and the preparation of device lists.

#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;

class DeviceSelection : public Tree {
protected:
    std::vector<std::string> selected() { return plain(SALGlobals.m_selectedDeviceIds); }
    std::string tag() { return SALGlobals.m_lastErrorTag; }
};

TEST_F(DeviceSelection, SameDeviceTwiceSelectsThenReselects) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    EXPECT_EQ(selected(), std::vector<std::string>{id(drives[0])});
    EXPECT_EQ(manager().master().get(), a.get());
    EXPECT_NE(logText().find("SAL: Device(s) Selected (1): PD:A1\r\n"), std::string::npos) << logText();
    EXPECT_NE(logText().find("SAL: Reenumerate Device: " + id(a) + "\r\n"), std::string::npos);
    EXPECT_EQ(reads().front(), read(a)) << "the new master is re-enumerated";

    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    EXPECT_EQ(logText(), "SAL: Device ReSelected\r\n");
    EXPECT_TRUE(performed().empty()) << "no logout and no re-enumeration";
}

TEST_F(DeviceSelection, MasterChangeLogsOutUnlocksAndKeepsTheNineSecondRule) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    ASSERT_TRUE(manager().CheckAccessControl(a, true));
    step(1);
    clearRecords();

    // From A to B: A offers the logout, so its stamp becomes 0.
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    EXPECT_EQ(manager().master().get(), b.get());
    EXPECT_EQ(performedOf("OPERATION_WRITE"), std::vector<std::string>{std::string(LOGOUT) + " " + id(a)});
    EXPECT_FALSE(VEKCOMMON::IsControllerLockedByMe(a));
    EXPECT_EQ(VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable[id(a)], 0);
    EXPECT_EQ(reads(), (std::vector<std::string>{read(b), read(b1)}));
    EXPECT_NE(logText().find("SAL: Master Device Changed\r\n"), std::string::npos);

    // Back to A at once: re-enumerated because the logout reset its stamp.
    // B does not offer the logout: its stamp stays.
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(a1)));
    EXPECT_TRUE(performedOf("OPERATION_WRITE").empty());
    EXPECT_FALSE(reads().empty());
    EXPECT_EQ(reads().front(), read(a));

    // To B within 9 seconds of its stamp: no re-enumeration; after more than 9, one.
    struct Case {
        unsigned int wait;
        bool reenumerated;
    } cases[] = {{9, false}, {10, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wait);
        VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable[id(b)] = VEKSAL_PRIVATE::SALNow();
        ASSERT_TRUE(manager().SelectDevice(id(a1)));
        step(c.wait);
        clearRecords();
        ASSERT_TRUE(manager().SelectDevice(id(b1)));
        EXPECT_EQ(!reads().empty(), c.reenumerated);
        ASSERT_TRUE(manager().SelectDevice(id(a1)));
    }
}

TEST_F(DeviceSelection, TheRootSelectedEmptiesEveryOtherPointer) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(root)));
    EXPECT_EQ(manager().master().get(), root.get());
    // Re-enumerated at the top level: the root's new stamp is absent, so it runs.
    EXPECT_EQ(reads().size(), 12u) << "read below every controller and adapter";
    for (const DevicePtr& device : {a, drives[0], b, hba})
        EXPECT_TRUE(registered(device)) << "registered again by the top-level re-enumeration: " << id(device);

    // Within 9 seconds of that, a controller and the root again: the root is not re-read.
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(root)));
    EXPECT_TRUE(reads().empty());
    EXPECT_FALSE(manager().GetDevicePtr(id(a)).get()) << "every pointer but the root's was emptied";
}

TEST_F(DeviceSelection, EmptiedPointerComesBackThroughItsMaster) {
    ASSERT_TRUE(manager().SelectDevice(id(a1)));
    manager().ClearMasterDevice();
    // Registered again as a controller, its drive not yet.
    manager().RegisterDevice(id(b), b);
    ASSERT_FALSE(manager().GetDevicePtr(id(b1)).get());
    clearRecords();
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    EXPECT_TRUE(registered(b1));
    EXPECT_NE(logText().find("SAL: Reenumerate Device: " + id(b) + "\r\n"), std::string::npos);
}

TEST_F(DeviceSelection, FailuresOfOneDevice) {
    // Registered nowhere.
    EXPECT_FALSE(manager().SelectDevice("PD:none"));

    // Registered, but its master's pointer is empty too: nothing brings it back.
    ASSERT_TRUE(manager().SelectDevice(id(a1)));
    manager().ClearMasterDevice();
    ASSERT_FALSE(manager().GetDevicePtr(id(b)).get());
    clearRecords();
    EXPECT_FALSE(manager().SelectDevice(id(b1)));
    EXPECT_TRUE(reads().empty());

    // A device gone from the tree while its pointer was kept.
    DevicePtr gone = add<Vanishing>(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:gone", {});
    manager().RegisterDevice(id(gone), gone);
    a->Reenumerate(Core::Device::ReenumeratePredicate());
    ASSERT_FALSE(gone->isValid());
    EXPECT_FALSE(manager().SelectDevice("PD:gone"));
    EXPECT_EQ(manager().GetMasterDevice("PD:gone"), "");
    EXPECT_FALSE(manager().GetDevicePtr("PD:gone").get());
    EXPECT_EQ(tag(), "");
    EXPECT_TRUE(selected().empty());
}

TEST_F(DeviceSelection, SeveralDevicesOfOneMaster) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    clearRecords();

    // The third repeats the first: two selected, in first-seen order.
    ASSERT_TRUE(manager().SelectDevices(idList({id(drives[1]), id(drives[2]), id(drives[1])})));
    EXPECT_EQ(selected(), (std::vector<std::string>{id(drives[1]), id(drives[2])}));
    EXPECT_EQ(logText(), "SAL: Device(s) Selected (2): PD:A2, PD:A3\r\n");
    EXPECT_TRUE(performed().empty()) << "no master change and no re-enumeration";

    // The same two in the other order: reselected, order kept.
    clearRecords();
    ASSERT_TRUE(manager().SelectDevices(idList({id(drives[2]), id(drives[1])})));
    EXPECT_EQ(selected(), (std::vector<std::string>{id(drives[1]), id(drives[2])}));
    EXPECT_EQ(logText(), "SAL: Device ReSelected\r\n");

    struct Case {
        const char* what;
        std::vector<std::string> ids;
        const char* tag;
    } cases[] = {
        {"empty list", {}, "Invalid device ID"},
        {"unregistered id", {id(drives[0]), "PD:none"}, "Invalid device ID"},
        {"another master", {id(drives[0]), id(b1)}, "Selected devices do not have the same master device"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(manager().SelectDevices(idList(c.ids)));
        EXPECT_EQ(tag(), c.tag);
        EXPECT_EQ(selected(), (std::vector<std::string>{id(drives[1]), id(drives[2])})) << "unchanged";
    }

    // One distinct id behaves as a single selection (and empties the tag).
    ASSERT_TRUE(manager().SelectDevices(idList({id(b1), id(b1)})));
    EXPECT_EQ(tag(), "");
    EXPECT_EQ(manager().master().get(), b.get());
}

TEST_F(DeviceSelection, EmptiedEntryCountsAsUnregisteredForSeveral) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    DevicePtr gone = add<Vanishing>(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:gone", {});
    manager().RegisterDevice(id(gone), gone);
    // The master's re-enumeration drops the drive; its entry stays, emptied.
    manager().RefreshAfterOperation(drives[0], "OPERATION_WRITE_SOMETHING");
    ASSERT_EQ(manager().GetMasterDevice(id(gone)), id(a));
    ASSERT_FALSE(manager().GetDevicePtr(id(gone)).get());
    EXPECT_TRUE(registered(drives[1])) << "visited devices are registered again";

    EXPECT_FALSE(manager().SelectDevices(idList({id(drives[1]), id(gone)})));
    EXPECT_EQ(tag(), "Invalid device ID");
    EXPECT_EQ(selected(), std::vector<std::string>{id(drives[0])});
}

TEST_F(DeviceSelection, UnselectShiftsLaterEntriesDown) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    ASSERT_TRUE(manager().SelectDevices(idList({id(drives[0]), id(drives[1]), id(drives[2])})));
    clearRecords();
    EXPECT_TRUE(manager().UnselectDevice(id(drives[0])));
    EXPECT_EQ(selected(), (std::vector<std::string>{id(drives[1]), id(drives[2])}));
    EXPECT_FALSE(manager().UnselectDevice(id(drives[0])));
    EXPECT_TRUE(logText().empty()) << "no activity";
}

TEST_F(DeviceSelection, PrepareDeviceEnumeration) {
    struct Case {
        const char* what;
        const char* select;  // nullptr: nothing selected
        std::string type;
        bool rescan;
        bool reenumerated;
    } cases[] = {
        {"nothing selected", nullptr, "TypeLogicalDrive", false, false},
        {"a controller selected", "controller", "TypeLogicalDrive", false, false},
        {"root, logical drives", "root", "TypeLogicalDrive", false, true},
        {"root, controllers without rescan", "root", "TypeDravinController", false, false},
        {"root, adapters with rescan", "root", "TypeHostBusAdapter", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        manager().ClearDeviceSelection();
        if (c.select != nullptr) {
            ASSERT_TRUE(manager().SelectDevice(std::string(c.select) == "root" ? id(root) : id(a)));
        }
        VEKSAL_PRIVATE::gLastRescanTime = 0;
        clearRecords();
        manager().PrepareDeviceEnumeration(c.type, c.rescan);
        EXPECT_EQ(!reads().empty(), c.reenumerated);
    }
    // The full re-enumeration runs at every call and reaches below the controllers.
    ASSERT_TRUE(manager().SelectDevice(id(root)));
    for (int call = 0; call < 2; ++call) {
        clearRecords();
        manager().PrepareDeviceEnumeration("TypeLogicalDrive", false);
        EXPECT_EQ(reads().size(), 12u);
        EXPECT_TRUE(registered(ld));
    }
}

} // namespace
