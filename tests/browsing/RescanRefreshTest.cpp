// The console's rescan and the refreshes around operations and for device
// details, spaced by the simulated clock.

#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;

typedef Tree RescanRefresh;

TEST_F(RescanRefresh, RescansOneSecondApartBothClearOnlyTheFirstRescans) {
    step(3);
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    clearRecords();
    manager().Rescan();
    EXPECT_EQ(manager().master().get(), root.get());
    EXPECT_TRUE(SALGlobals.m_selectedDeviceIds.empty());
    EXPECT_EQ(performedOf("OPERATION_WRITE").front(), std::string(LOGOUT) + " " + id(a));
    EXPECT_EQ(reads().size(), 12u);
    EXPECT_NE(logText().find("SAL: Reenumerate top level devices\r\n"), std::string::npos);
    const std::time_t stamp = VEKSAL_PRIVATE::gLastRescanTime;

    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    step(1);
    clearRecords();
    manager().Rescan();
    EXPECT_EQ(manager().master().get(), root.get());
    EXPECT_TRUE(SALGlobals.m_selectedDeviceIds.empty());
    EXPECT_TRUE(reads().empty());
    EXPECT_EQ(logText().find("SAL: Reenumerate top level devices"), std::string::npos);
    EXPECT_EQ(VEKSAL_PRIVATE::gLastRescanTime, stamp);

    step(2);
    clearRecords();
    manager().Rescan();
    EXPECT_EQ(reads().size(), 12u) << "three seconds after the last one";
}

TEST_F(RescanRefresh, EraseOfALogicalDriveRefreshesOnceMoreBeforeTheNextOperation) {
    ASSERT_TRUE(manager().SelectDevice(id(ld)));
    struct Case {
        const char* what;
        DevicePtr device;
        const char* operation;
        bool before;
    } cases[] = {
        {"erase of a logical drive", ld, "OPERATION_WRITE_ERASE_DRIVE", true},
        {"erase of a physical drive", drives[0], "OPERATION_WRITE_ERASE_DRIVE", false},
        {"another operation on a logical drive", ld, "OPERATION_WRITE_DELETE_LOGICAL_DRIVE", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearRecords();
        manager().RefreshAfterOperation(c.device, c.operation);
        EXPECT_NE(logText().find("SAL: Reenumerate Device After operation: " + id(a) + "\r\n"), std::string::npos);
        EXPECT_EQ(reads().front(), read(a));
        EXPECT_EQ(manager().refreshBeforeNextOperation(), c.before);

        clearRecords();
        manager().RefreshBeforeOperation(DevicePtr(), "");
        EXPECT_EQ(!reads().empty(), c.before);
        EXPECT_EQ(logText().find("SAL: Reenumerate Device Before operation: " + id(a)) != std::string::npos, c.before);
        clearRecords();
        manager().RefreshBeforeOperation(DevicePtr(), "");
        EXPECT_TRUE(reads().empty()) << "once only";
        EXPECT_TRUE(logText().empty());
    }
}

TEST_F(RescanRefresh, MasterReenumerationRegistersWhatItVisitsAndStamps) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    DevicePtr gone = add<Vanishing>(a, SM::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, "PD:gone", {});
    manager().RegisterDevice(id(gone), gone);
    manager().RegisterPseudoDevice(id(a) + ":CM", id(a));
    step(5);
    manager().RefreshAfterOperation(drives[0], "OPERATION_WRITE_ANY");
    EXPECT_FALSE(manager().GetDevicePtr(id(gone)).get());
    EXPECT_EQ(manager().GetMasterDevice(id(gone)), id(a));
    for (const DevicePtr& device : {a, a1, ld, drives[2]})
        EXPECT_TRUE(registered(device)) << id(device);
    EXPECT_EQ(manager().GetDevicePtr(id(a) + ":CM").get(), a.get());
    EXPECT_TRUE(registered(b)) << "other masters are left alone";
    EXPECT_EQ(VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable[id(a)], VEKSAL_PRIVATE::SALNow());
}

TEST_F(RescanRefresh, RefreshDeviceSparesAFreshMaster) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable.clear();
    struct Case {
        const char* what;
        bool stamp;       // stamp the master now
        unsigned int wait;
        DevicePtr device;
        bool reenumerated;
    } cases[] = {
        {"no stamp", false, 0, a, true},
        {"master, stamped 2 s ago", true, 2, a, false},
        {"master, stamped 3 s ago", true, 3, a, true},
        {"another device right after the stamp", true, 0, a1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.stamp)
            VEKSAL_PRIVATE::gMasterDeviceRefreshTimeTable[id(a)] = VEKSAL_PRIVATE::SALNow();
        step(c.wait);
        clearRecords();
        manager().RefreshDevice(c.device);
        EXPECT_EQ(logText(), "SAL: Refresh Device: " + id(c.device) + "\r\n");
        EXPECT_EQ(!reads().empty(), c.reenumerated);
        if (c.reenumerated) {
            EXPECT_EQ(reads().front(), read(c.device));
        }
    }
}

TEST(RescanRefreshAlone, RefreshesAroundOperationsWithoutMasterDoNothing) {
    VEKSAL_PRIVATE::_SALDeviceManager fresh;
    process().log->text.clear();
    fresh.RefreshAfterOperation(Common::shared_ptr<Core::Device>(), "OPERATION_WRITE_ERASE_DRIVE");
    EXPECT_FALSE(fresh.refreshBeforeNextOperation());
    fresh.RefreshBeforeOperation(Common::shared_ptr<Core::Device>(), "");
    EXPECT_TRUE(process().log->text.empty());
}

} // namespace
