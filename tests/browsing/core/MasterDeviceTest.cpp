// The device manager's master device on a built tree: clearing it (logout,
// unlock, emptied pointers, childless arrays deleted) and the access check
// against controller locks.

#include "tests/browsing/BrowsingTree.h"

namespace {

using namespace BrowsingTree;

typedef Tree MasterDevice;

TEST_F(MasterDevice, FirstClearEmptiesEveryPointerButTheRootsAndPerformsNothing) {
    const FirstClear& first = process().first;
    EXPECT_FALSE(first.hadMaster);
    EXPECT_TRUE(first.driveEmptied);
    EXPECT_TRUE(first.rootKept);
    EXPECT_TRUE(first.rootIsMaster);
    EXPECT_TRUE(first.performed.empty());
    EXPECT_EQ(first.log, "SAL: Device Selection Cleared\r\nSAL: Master Device Changed\r\n");
}

TEST_F(MasterDevice, SecondClearOnlyClearsTheSelection) {
    ASSERT_EQ(manager().master().get(), root.get());
    ASSERT_TRUE(manager().SelectDevices(idList({id(root)})));
    clearRecords();
    manager().ClearMasterDevice();
    EXPECT_TRUE(SALGlobals.m_selectedDeviceIds.empty());
    for (const DevicePtr& device : {a, a1, ld, b, b1, hba, h1})
        EXPECT_TRUE(registered(device)) << id(device);
    EXPECT_TRUE(performed().empty());
    EXPECT_EQ(logText(), "SAL: Device Selection Cleared\r\nSAL: Master Device Changed\r\n");
}

TEST_F(MasterDevice, LeavingAControllerLogsOutUnlocksAndDeletesItsChildlessArrays) {
    ASSERT_TRUE(manager().SelectDevice(id(drives[0])));
    ASSERT_EQ(manager().master().get(), a.get());
    ASSERT_TRUE(manager().CheckAccessControl(a, true));
    clearRecords();
    manager().ClearMasterDevice();
    // AR:A1 holds a logical drive and AR:A3 does not offer the deletion.
    EXPECT_EQ(performedOf("OPERATION_WRITE"),
              (std::vector<std::string>{std::string(LOGOUT) + " " + id(a), std::string(DELETE_ARRAY) + " AR:A2"}));
    EXPECT_FALSE(VEKCOMMON::IsControllerLockedByMe(a));
    EXPECT_EQ(manager().master().get(), root.get());
    EXPECT_TRUE(registered(root));
    for (const DevicePtr& device : {a, a1, drives[0], b})
        EXPECT_FALSE(manager().GetDevicePtr(id(device)).get()) << id(device);
    EXPECT_EQ(manager().GetMasterDevice(id(drives[0])), id(a));
}

TEST_F(MasterDevice, AnAdapterAsMasterGetsNoArrayCleanup) {
    ASSERT_TRUE(manager().SelectDevice(id(h1)));
    ASSERT_EQ(manager().master().get(), hba.get());
    clearRecords();
    manager().ClearMasterDevice();
    EXPECT_TRUE(performedOf("OPERATION_WRITE").empty());
    EXPECT_FALSE(registered(h1));
}

TEST_F(MasterDevice, CommandCacheOfTheMasterOrTheRoot) {
    // Nothing to observe of the cache itself here; the call must take either device.
    manager().ClearCommandCache();
    ASSERT_TRUE(manager().SelectDevice(id(b1)));
    manager().ClearCommandCache();
    EXPECT_EQ(manager().GetMasterDeviceID(), id(b));
}

TEST_F(MasterDevice, AccessControlAgainstTheLocks) {
    // Without a device the master decides; the root holds no lock and is free.
    EXPECT_TRUE(manager().CheckAccessControl(DevicePtr(), false));

    EXPECT_TRUE(manager().CheckAccessControl(a, false));
    EXPECT_FALSE(VEKCOMMON::IsControllerLockedByMe(a)) << "a free controller is not taken without try lock";
    EXPECT_TRUE(manager().CheckAccessControl(a, true));
    EXPECT_TRUE(VEKCOMMON::IsControllerLockedByMe(a));
    EXPECT_TRUE(manager().CheckAccessControl(a, true)) << "held by this instance";
    EXPECT_TRUE(VEKCOMMON::IsControllerLockedByMe(a));

    HeldByOther holder(b);
    ASSERT_TRUE(holder.waitReady());
    EXPECT_FALSE(manager().CheckAccessControl(b, false));
    EXPECT_FALSE(manager().CheckAccessControl(b, true));
    EXPECT_EQ(holder.finish(), 0);
    EXPECT_TRUE(manager().CheckAccessControl(b, true));
}

TEST(MasterDeviceAlone, AccessControlWithoutDeviceOrMasterIsRefused) {
    VEKSAL_PRIVATE::_SALDeviceManager fresh;
    EXPECT_FALSE(fresh.CheckAccessControl(Common::shared_ptr<Core::Device>(), true));
}

} // namespace
