// Splitting mirrored arrays on the simulated host: the drive pairing the
// controller reports, the requests sent, and the split seen by the next
// invocation; refused requests change nothing.

#include "config/mirror/MirrorNames.h"
#include "config/erase/WriteSplitArray.h"
#include "tests/config/SplitMirrorFixture.h"

namespace {

using namespace SplitMirrorTest;
namespace CA = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

TEST_F(SplitMirrorHost, PairingFollowsTheControllersMirrorPairs) {
    Operations::WriteSplitArray split;
    const struct {
        const char* logicalDrive;
        std::vector<std::string> classes;
    } cases[] = {
        {"0", {"ATTR_NAME_UNIQUE_ID 0* 1", "ATTR_NAME_HIDE_BACKUP_VOLUME ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE* ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}},
        {"1", {"ATTR_NAME_UNIQUE_ID 2* 4", "ATTR_NAME_UNIQUE_ID 3* 5",
               "ATTR_NAME_HIDE_BACKUP_VOLUME ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE* ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}},
        {"3", {"ATTR_NAME_UNIQUE_ID 6* 7* 8", "ATTR_NAME_UNIQUE_ID 9* 10* 11",
               "ATTR_NAME_HIDE_BACKUP_VOLUME ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE* ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}},
    };
    for (const auto& c : cases) {
        Common::shared_ptr<Core::Capability> capability = split.getCapabilityPtr(arrayOf(std::stoi(c.logicalDrive)));
        EXPECT_EQ("", reasonOf(capability)) << c.logicalDrive;
        EXPECT_EQ(c.classes, describe(capability)) << c.logicalDrive;
    }
    // One pairing read per logical drive of the array.
    EXPECT_EQ(4u, count(0x5D));
    EXPECT_TRUE(static_cast<bool>(split.pFilter()->apply(arrayOf(0))));
}

// Choice k is built from the drives of pairing value k: values 1 and 2 give
// an empty choice for value 0, then the drives of value 1.
TEST_F(SplitMirrorHost, ThreeWayChoicesFollowThePairingValueNotTheOrderOfTheGroups) {
    SimulatedHost::intercept(sim, false, 0x5D, [](Sim::Request& r, Sim::Answer& a, const Sim::Handler& handler) {
        handler(r, a);
        // Drives 6 to 8 get value 1, drives 9 to 11 value 2.
        for (unsigned int d = 6; d < 12 && r.command.data != nullptr && r.command.dataLength >= 24; ++d) {
            r.command.data[2 * d] = d < 9 ? 1 : 2;
            r.command.data[2 * d + 1] = 0;
        }
    });
    Operations::WriteSplitArray split;
    Common::shared_ptr<Core::Capability> capability = split.getCapabilityPtr(arrayOf(3));
    EXPECT_EQ("", reasonOf(capability));
    EXPECT_EQ((std::vector<std::string>{"ATTR_NAME_UNIQUE_ID", "ATTR_NAME_UNIQUE_ID 6* 7* 8",
                                        "ATTR_NAME_HIDE_BACKUP_VOLUME ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE* ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE"}),
              describe(capability));
}

TEST_F(SplitMirrorHost, SplitRequestsCarryTheNewNumbersAndOneMirrorLevelLess) {
    OperationPtr split(new Operations::WriteSplitArray());
    set(split, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(4)));
    set(split, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(5)));
    set(split, CA::ATTR_NAME_HIDE_BACKUP_VOLUME, CA::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE);
    const Core::OperationReturn result = arrayOf(1)->perform(split);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    ASSERT_EQ(2u, requests.size());
    // Numbers 0 to 3 are taken: the two logical drives' halves get 4 and 5.
    EXPECT_EQ(4u, requestField(0, L::wOtherVolumeDriveNumber));
    EXPECT_EQ(5u, requestField(1, L::wOtherVolumeDriveNumber));
    EXPECT_EQ(0u, requestField(0, L::wFaultToleranceMode));
    EXPECT_EQ(2u, requestField(0, L::wAssignedDrives));
    EXPECT_EQ(1u, requestField(0, L::bBreakUpFlags));
    EXPECT_EQ(2u, requestField(0, L::bBIOSDisableFlag) & 2u);

    rediscover();
    ASSERT_TRUE(logicalDrive("4") && logicalDrive("5"));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_0, logicalDrive("1")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_0, logicalDrive("4")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ(arrayOf(4), arrayOf(5));
    EXPECT_NE(arrayOf(1), arrayOf(4));
    EXPECT_EQ(LD::ATTR_VALUE_IS_VOLUME_HIDDEN_TRUE, logicalDrive("4")->getValueFor(LD::ATTR_NAME_IS_VOLUME_HIDDEN));
    EXPECT_EQ(logicalDrive("1")->getValueFor(LD::ATTR_NAME_SIGNATURE_OTHER), logicalDrive("4")->getValueFor(LD::ATTR_NAME_SIGNATURE));
}

TEST_F(SplitMirrorHost, ThreeWaySplitCarriesModeTwo) {
    OperationPtr split(new Operations::WriteSplitArray());
    for (unsigned int n : {6u, 7u, 9u, 10u}) set(split, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(n)));
    const Core::OperationReturn result = arrayOf(3)->perform(split);
    ASSERT_TRUE(static_cast<bool>(result)) << statusOf(result);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(2u, requestField(0, L::wFaultToleranceMode));
    EXPECT_EQ(4u, requestField(0, L::wOtherVolumeDriveNumber));
    rediscover();
    ASSERT_TRUE(logicalDrive("4"));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_10, logicalDrive("4")->getValueFor(LD::ATTR_NAME_RAID));
    EXPECT_EQ(LD::ATTR_VALUE_RAID_0, logicalDrive("3")->getValueFor(LD::ATTR_NAME_RAID));
}

TEST_F(SplitMirrorHost, AnUnknownDriveIsRefusedAndWrongDrivesAreLeftToTheController) {
    const std::string before = stateText();
    OperationPtr unknown(new Operations::WriteSplitArray());
    set(unknown, Dev::ATTR_NAME_UNIQUE_ID, "NO-SUCH-DRIVE");
    const Core::OperationReturn refused = arrayOf(0)->perform(unknown);
    EXPECT_EQ(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(refused));
    EXPECT_EQ(Dev::ATTR_NAME_UNIQUE_ID, refused.getValueFor(Status::ATTR_NAME_ARGUMENT_NAME));
    EXPECT_TRUE(sent.empty());
    // A drive of no array, and both drives of one pair: the requests go out
    // and the controller refuses them, nothing changes.
    const std::vector<std::vector<unsigned int> > wrong = {{12}, {0, 1}};
    for (const std::vector<unsigned int>& drives : wrong) {
        OperationPtr split(new Operations::WriteSplitArray());
        for (unsigned int n : drives) set(split, Dev::ATTR_NAME_UNIQUE_ID, idOf(physicalDrive(n)));
        const Core::OperationReturn result = arrayOf(0)->perform(split);
        EXPECT_FALSE(static_cast<bool>(result)) << drives.size();
        EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, statusOf(result)) << drives.size();
    }
    EXPECT_EQ(2u, count(0x5E));
    EXPECT_EQ(before, stateText());
}

TEST_F(SplitMirrorHost, NoDriveNamedSendsTheSplitWithoutDrivesForTheControllerToAnswer) {
    OperationPtr split(new Operations::WriteSplitArray());
    const Core::OperationReturn result = arrayOf(0)->perform(split);
    EXPECT_NE(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, statusOf(result));
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(0u, requestField(0, L::wAssignedDrives));
    EXPECT_EQ(0u, requestField(0, L::dwDriveAssignmentMap));
    EXPECT_EQ(0u, requestField(0, L::wFaultToleranceMode));
}

TEST_F(SplitMirrorHost, FilterRefusals) {
    Operations::WriteSplitArray split;
    DevicePtr array = arrayOf(0);
    DevicePtr controller = array->pParent();
    Switches::m_EnableOfflineSupport = false;
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED,
              split.pFilter()->apply(array).getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
    Switches::m_EnableOfflineSupport = true;
    controller->Receive(Core::Attribute(Interface::StorageMod::ArrayController::ATTR_NAME_ENCRYPTION_SUPPORTED,
                                        Core::AttributeValue(std::string("ATTR_VALUE_ENCRYPTION_SUPPORTED_TRUE"))));
    const Core::FilterReturn verdict = split.pFilter()->apply(array);
    EXPECT_EQ(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED,
              verdict.getValueFor(Interface::ZELTMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
    EXPECT_EQ("Use the new split-mirror backup command", verdict.getValueFor(Core::FilterReturn::ATTR_NAME_UNAVAILABLE_REASON_COMMENT));
}

} // namespace
