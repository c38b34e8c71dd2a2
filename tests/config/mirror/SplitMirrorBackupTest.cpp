// Split-mirror backups on the simulated host: created, then re-mirrored,
// rolled back or activated, each seen by the next invocation; refusals
// leave the configuration as it was.

#include "config/mirror/MirrorNames.h"
#include "config/mirror/WriteCreateSplitMirrorBackup.h"
#include "config/mirror/WriteManageSplitMirrorBackup.h"
#include "tests/config/SplitMirrorFixture.h"

namespace {

using namespace SplitMirrorTest;
namespace CA = Interface::ConfigMod::Array;
namespace AR = Interface::StorageMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// The helpers perform an operation on the array of a given logical drive and then read the tree
// again, also after a failure. Tests can therefore check refusals and successes in the same way,
// and find devices by number each time instead of holding on to old ones. Requests are not cleared
// here: a test that wants to count from its own operation does so itself.
class BackupHost : public SplitMirrorHost {
protected:
    // Backs up the array of the logical drive onto the drives, then looks
    // again as the next invocation does.
    Core::OperationReturn backUp(unsigned int logicalDrive, std::initializer_list<unsigned int> drives) {
        OperationPtr backup(new Operations::WriteCreateSplitMirrorBackup());
        for (unsigned int n : drives) set(backup, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(n)));
        // The array is looked up before the rediscovery, and the result is kept across it for the
        // caller.
        const Core::OperationReturn result = arrayOf(logicalDrive)->perform(backup);
        rediscover();
        return result;
    }
    Core::OperationReturn manage(unsigned int logicalDrive, const char* action) {
        OperationPtr manage(new Operations::WriteManageSplitMirrorBackup());
        // A null action leaves the argument out, to test the missing argument answer.
        if (action != nullptr) set(manage, CA::ATTR_NAME_SPLIT_MIRROR_ACTION, action);
        const Core::OperationReturn result = arrayOf(logicalDrive)->perform(manage);
        rediscover();
        return result;
    }
    // Needs a logical drive that exists, as the array is dereferenced unchecked; ld() below also
    // copes with one that is gone.
    std::string typeOf(unsigned int logicalDrive) const { return arrayOf(logicalDrive)->getValueFor(AR::ATTR_NAME_ARRAY_TYPE); }
    // A missing logical drive reads as "(none)", so a test can state that a drive has disappeared
    // without dereferencing a null pointer.
    std::string ld(unsigned int n, const char* name) const {
        DevicePtr drive = logicalDrive(std::to_string(n).c_str());
        return drive ? drive->getValueFor(name) : "(none)";
    }
};

TEST_F(BackupHost, BackupsAreHiddenMarkedStampedAndLabelledAndTheNextRunSeesASplitMirrorSet) {
    // The array holds two logical drives, so the backup produces two more, numbered 4 and 5, with
    // one request for each.
    const Core::OperationReturn result = backUp(1, {4, 5});
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    EXPECT_EQ(4u, requestField(0, L::wOtherVolumeDriveNumber));
    EXPECT_EQ(5u, requestField(1, L::wOtherVolumeDriveNumber));
    // The mask looks at one bit of the flag and lets the others be anything.
    EXPECT_EQ(2u, requestField(0, L::bBIOSDisableFlag) & 2u);
    for (unsigned int n : {4u, 5u}) {
        // The label counts from one while the number counts from zero: logical drive 4 is labelled
        // "Logical Drive 5".
        EXPECT_EQ("Logical Drive " + std::to_string(n + 1), ld(n, LD::ATTR_NAME_LOGICAL_DRIVE_NAME)) << n;
        EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE, ld(n, LD::ATTR_NAME_IS_VOLUME_HIDDEN)) << n;
        EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP, ld(n, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE)) << n;
    }
    // One time stamp for the visit, on the simulated host's clock.
    EXPECT_NE("(none)", ld(4, LD::ATTR_NAME_BACKUP_TIMESTAMP));
    EXPECT_EQ(ld(4, LD::ATTR_NAME_BACKUP_TIMESTAMP), ld(5, LD::ATTR_NAME_BACKUP_TIMESTAMP));
    // The two arrays now form a set, and the roles are told from the array type: the original is
    // the primary and the new one the backup.
    EXPECT_EQ(AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY, typeOf(1));
    EXPECT_EQ(AR::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP, typeOf(4));
}

TEST_F(BackupHost, RemirrorJoinsThePrimarysDrivesBackIntoOneMirror) {
    ASSERT_TRUE(static_cast<bool>(backUp(0, {1})));
    Operations::WriteManageSplitMirrorBackup management;
    EXPECT_TRUE(static_cast<bool>(management.pFilter()->apply(arrayOf(0))));
    // All three actions are offered on the primary, and the star marks re-mirror as the default.
    EXPECT_EQ(std::vector<std::string>({"ATTR_NAME_SPLIT_MIRROR_ACTION ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR* "
                                        "ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP"}),
              describe(management.getCapabilityPtr(arrayOf(0))));
    // The backup's requests are dropped, so that index 0 below is the join.
    requests.clear();
    const Core::OperationReturn result = manage(0, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    ASSERT_EQ(1u, requests.size());
    // Re-mirror and rollback both send a join and differ in these flags: 0x02 here, 0x0E for a
    // rollback.
    EXPECT_EQ(0x02u, requestField(0, L::bBreakUpFlags));
    EXPECT_EQ(2u, requestField(0, L::wFaultToleranceMode));
    // The primary's logical drive 0 survives and takes in the backup's logical drive 4.
    EXPECT_EQ(4u, requestField(0, L::wOtherVolumeDriveNumber));
    EXPECT_EQ(2u, requestField(0, L::wAssignedDrives));
    // The backup's logical drive is gone, its drive is part of the RAID 1 again, and the array is
    // plain data with no primary mark left.
    EXPECT_EQ("(none)", ld(4, LD::ATTR_NAME_RAID));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, ld(0, LD::ATTR_NAME_RAID));
    EXPECT_EQ(AR::ATTR_VALUE_ARRAY_TYPE_DATA, typeOf(0));
}

TEST_F(BackupHost, RollbackKeepsTheBackupsLogicalDrive) {
    ASSERT_TRUE(static_cast<bool>(backUp(0, {1})));
    requests.clear();
    const Core::OperationReturn result = manage(0, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    ASSERT_EQ(1u, requests.size());
    // 0x0E holds the 0x02 of a re-mirror and two further bits, 0x04 and 0x08.
    EXPECT_EQ(0x0Eu, requestField(0, L::bBreakUpFlags));
    // The direction is turned round: logical drive 0, the primary's, is the one given up, so the
    // data of the backup is what remains.
    EXPECT_EQ(0u, requestField(0, L::wOtherVolumeDriveNumber));
    // The join request of the backup's drive carries none of its marks.
    EXPECT_EQ(0u, requestField(0, L::bBIOSDisableFlag) & 2u);
    // The same bit rule as above: one bit is looked at, and the time stamp in the next check must
    // be zero as a whole.
    EXPECT_EQ(0u, requestField(0, L::bVEKScratchPadLogicalDriveProperty) & 2u);
    EXPECT_EQ(0u, requestField(0, L::dwVEKScratchPadBackupTimestamp));
    // After the rollback the mirror is found under number 4 and not 0, and it must be visible
    // again or the host would lose sight of its data.
    EXPECT_EQ("(none)", ld(0, LD::ATTR_NAME_RAID));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_1, ld(4, LD::ATTR_NAME_RAID));
    EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE, ld(4, LD::ATTR_NAME_IS_VOLUME_HIDDEN));
}

TEST_F(BackupHost, ActivatingTheBackupMakesTwoIndependentArrays) {
    ASSERT_TRUE(static_cast<bool>(backUp(1, {4, 5})));
    const Core::OperationReturn result = manage(1, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    // Both logical drives of the backup have to lose their marks, not just the first.
    for (unsigned int n : {4u, 5u}) {
        EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_FALSE, ld(n, LD::ATTR_NAME_IS_VOLUME_HIDDEN)) << n;
        EXPECT_EQ(LD::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA, ld(n, LD::ATTR_NAME_LOGICAL_DRIVE_TYPE)) << n;
    }
    // Each side reads as an ordinary data array once the tie between them is cut.
    EXPECT_EQ(AR::ATTR_VALUE_ARRAY_TYPE_DATA, typeOf(1));
    EXPECT_EQ(AR::ATTR_VALUE_ARRAY_TYPE_DATA, typeOf(4));
    Operations::WriteManageSplitMirrorBackup management;
    // With no set left there is nothing to manage, so the filter turns the former primary down.
    EXPECT_FALSE(static_cast<bool>(management.pFilter()->apply(arrayOf(1))));
}

TEST_F(BackupHost, RefusalsSendNothingAndChangeNothing) {
    const std::string before = stateText();
    // Neither a primary nor a backup: nothing to end.
    Core::OperationReturn result = manage(0, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR);
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_FAILED, statusOf(result));
    // The reason is the same one a join gives when it finds no partner by signature.
    EXPECT_EQ(CA::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH, result.getValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON));
    // The same array without an action gets the missing argument status and not the mismatch, so
    // the argument is checked first.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, statusOf(manage(0, nullptr)));
    // Has to stand before the next backup attempt, which does reach the controller.
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(before, stateText());
    // A drive of no array goes to the controller, which refuses the split.
    const Core::OperationReturn foreign = backUp(0, {13});
    EXPECT_FALSE(static_cast<bool>(foreign));
    // Shows that the refusal did not come from the argument check but from further on.
    EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(foreign));
    EXPECT_EQ(before, stateText());

    ASSERT_TRUE(static_cast<bool>(backUp(0, {1})));
    // A second baseline, as the successful backup has changed the state that the first one
    // recorded.
    const std::string split = stateText();
    // The backup half is no primary and, with its primary there, no orphan.
    EXPECT_EQ(LD::ATTR_VALUE_STATUS_FAILED, statusOf(manage(4, CA::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR)));
    // The action must be given by its full attribute value; the short word is not accepted.
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(manage(0, "REMIRROR")));
    EXPECT_EQ(split, stateText());
}

TEST_F(BackupHost, FilterRefusesWithoutRollbackOrRoom) {
    Operations::WriteCreateSplitMirrorBackup backup;
    DevicePtr array = arrayOf(1);
    // The untouched array passes first, so the refusals below can be put down to the attributes
    // changed in the loop.
    EXPECT_TRUE(static_cast<bool>(backup.pFilter()->apply(array)));
    DevicePtr controller = array->pParent();
    const struct {
        const char* name;
        const char* value;
        const char* reason;
        const char* comment;
    } cases[] = {
        {Interface::StorageMod::ArrayController::ATTR_NAME_LOGICAL_DRIVE_COUNT, "63", Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED,
         "The maximum number or logical drives for this controller has been reached"},
        {Interface::StorageMod::ArrayController::ATTR_NAME_IS_ROLLBACK_SUPPORTED, "ATTR_VALUE_IS_ROLLBACK_SUPPORTED_FALSE",
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED, ""},
    };
    for (const auto& c : cases) {
        // Nothing is reset between the rows. In the second row the count of 63 still stands, yet
        // the rollback reason is expected, so missing rollback support takes precedence over a
        // lack of free logical drives.
        controller->Receive(Core::Attribute(c.name, Core::AttributeValue(std::string(c.value))));
        const Core::FilterReturn verdict = backup.pFilter()->apply(array);
        EXPECT_EQ(c.reason, verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON)) << c.name;
        // The comment is compared even where it is empty: the rollback refusal gives its reason
        // without any text.
        EXPECT_EQ(c.comment, verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT)) << c.name;
    }
}

} // namespace
